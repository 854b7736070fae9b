// The column a classification entry compares: one qualified column ("EMP.DPTO"), or two
// ("AMA.EMP_SS,AMA.SUCURSAL") joined with the engine's concatenation operator, so that the
// bounds compare with the two values written together.
#pragma once

#include <string>
#include <string_view>

namespace QIRNA {

// Blank when the text is not one or two qualified column names (letters, digits and "_").
std::string classification_column(std::string_view columns);

}  // namespace QIRNA
