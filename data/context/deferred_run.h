// The run block of a posting of deferred items.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/text.h"

// The run block of the posting of a month's deferred items, laid over its ten characters:
// the run mode (1 and its terminator), the year (4 and its terminator) and the month (2 and
// its terminator). An omitted block is blank.
struct GinGroup {
    rt::CString<2> TIPO;
    rt::CString<5> ANO;
    rt::CString<3> MES;

    static GinGroup from_block(std::string_view block) {
        GinGroup g;
        auto slot = [&](std::size_t at, std::size_t width) {
            if (at >= block.size()) return std::string();
            const std::string_view s = block.substr(at, width);
            return std::string(s.substr(0, s.find('\0')));
        };
        g.TIPO = slot(0, 2);
        g.ANO = slot(2, 5);
        g.MES = slot(7, 3);
        return g;
    }
    std::string block() const {
        std::string b(10, '\0');
        b.replace(0, TIPO.clip().size(), TIPO.clip());
        b.replace(2, ANO.clip().size(), ANO.clip());
        b.replace(7, MES.clip().size(), MES.clip());
        return b;
    }
};
