// The demo employees' personal data (telephone, birthday, cities of birth and residence,
// job title), the places they name (countries, departments, cities), the job titles and
// a generic table of labour values.
#pragma once

namespace demo {

bool make_personal_demo();
// The places the employees name (countries, departments, cities), each added when the database
// lacks it: a database made by init keeps its own.
bool put_places();

}  // namespace demo
