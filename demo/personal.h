// The demo employees' personal data (telephone, birthday, cities of birth and residence,
// job title), the job titles and a generic table of labour values.
#pragma once

namespace demo {

bool make_personal_demo();

}  // namespace demo
