// A desk's page read as a person reads it: its captions and labels, the headings and cells
// of its lists, the values of its fields, its notices and helps; and what a person would not
// read there as the office's own words: English, a field's name or a technical key, a figure
// or a date off the system's pictures, a red notice, the machinery before anyone but the
// administrator (and before him unfolded).
#pragma once

#include <string>
#include <vector>

namespace page_reading {

// One thing a page shows, with what it is.
struct Piece {
    enum Kind {
        Label,    // a caption, label, title, button or tab: the window's own words
        Heading,  // a list's column
        Cell,     // a list's cell: the office's data
        Value,    // what a field or a choice holds: the office's data
        Notice,   // a message under the window, a refusal, a run's lines
        Help,     // a form's help and a field's hint
    };
    Kind kind = Label;
    std::string text;
    bool folded = false;  // inside a folded section of the administrator's
    bool red = false;     // a notice shown as an error
};

// Every piece of the page, in its order; the page's script, style and hidden fields left out.
std::vector<Piece> pieces_of(const std::string& page);

// What a person would not read on the page, one line each ("inglés en una etiqueta:
// \"Prompt :\""); none when it reads as the office's. The machinery (process parameters,
// debug switches, filters, technical keys and columns, command lines) is the administrator's
// alone, inside a folded section. A page `failing` (a run made to fail or cancelled) may say
// its failure in red; its words are read all the same.
std::vector<std::string> faults_of(const std::string& page, bool administrator,
                                   bool failing = false);

// What a window's page shows, without what changes from one visit to the next (its address,
// version and form token): two pages with the same view are the same to the person.
std::string view_of(const std::string& page);

}  // namespace page_reading
