// Items of a configured list wrapped in "(" and ")", such as the unions of an employee.
#include <algorithm>
#include <string>

#include "common/texts.h"
#include "data/globals.h"
#include "runtime/text.h"

std::string O_BUSCAGR(std::string_view list, long item) {
    // Delimiters are ASCII, so byte positions of the UTF-8 text serve as character
    // positions for the search; the items themselves are whole characters.
    const std::string text = rt::clip(list);
    const std::size_t first_close = text.find(')');
    const std::string head = (first_close == std::string::npos || first_close == 0)
                                 ? std::string()
                                 : rt::clip(text.substr(0, first_close));
    std::string result = head;
    const bool head_blank = rt::clip(head).empty();
    if (item == 0 && !head_blank) return head;

    const long closes = static_cast<long>(std::count(text.begin(), text.end(), ')'));
    long commas = static_cast<long>(std::count(text.begin(), text.end(), ','));
    const long items = std::min(closes + commas, 200L);
    if (items == 0) return result;

    // Positions are 1-based; 0 stands before the text when it has no "(".
    const std::size_t open = text.find('(');
    std::size_t start = open == std::string::npos ? 0 : open + 1;
    for (long k = 1; k <= items; ++k) {
        const long number = head_blank ? std::max(k - 1, 0L) : k;
        std::size_t end = std::string::npos;  // 1-based position of the item's end
        const char delimiter = commas > 0 ? ',' : ')';
        if (commas > 0) --commas;
        const std::size_t found =
            start < text.size() ? text.find(delimiter, start) : std::string::npos;
        if (found != std::string::npos) end = found + 1;
        result = end == std::string::npos ? std::string() : text.substr(start, end - 1 - start);
        if (item == 99) {
            GLO.QTX.buffer.TEXTO = result;
            GLO.QTX.add();
        } else if (item == number) {
            break;
        }
        start = end == std::string::npos ? 0 : end;
    }
    return result;
}
