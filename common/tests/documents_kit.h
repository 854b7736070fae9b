// A table of merge-field cases for the documents' tests: each field asked of the engine with
// its option, and the text it must answer.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "common/documents.h"
#include "runtime/text.h"

namespace documents_kit {

struct Case {
    const char* code;
    const char* field;
    const char* option;
    std::string text;
};

inline void expect_fields(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(O_RELACIONBSC(c.code, c.field, c.option), c.text)
            << c.code << "." << c.field << "|" << c.option;
    }
}

// The engine's answer to a field it does not know.
inline std::string not_found(const char* code, const char* field, const char* option = "") {
    return rt::clip(std::string("A QUIEN (Tabla) ") + code + " " + field +
                    " No encontrado en la Base de Datos " + option);
}

}  // namespace documents_kit
