#include "demo/savings.h"

#include <string>
#include <vector>

#include "demo/company_files.h"

namespace demo {

bool make_savings_demo() {
    // The voluntary savings and the union agreement's vacation bonus with its fund are
    // concepts of the demo's files (docs/demo-company/), with their variables and groupings.
    // Gloria Rojas belongs to the union SINTRADEMO by her labour record too, under its code
    // "SINT" (her union relation in the employees' file), the relation the union agreement's
    // concepts are chosen by.
    // The union's vacation fund, given back under 0671, with Gloria Rojas's three deposits of
    // 400,000, the first on 16 June 2026, and Inés Vargas's voluntary savings account (an
    // instalment of 4 %, in hundredths) are the demo's files of savings classes and savings.
    // Felipe Díaz's advance of 300,000 on 10 December and the 50,000 Inés Vargas saves of the
    // first fortnight in her account are rows of the demo's file of novelties.
    std::vector<std::string> faults;
    return load_company_files({"CHE", "AHE"}, faults);
}

}  // namespace demo
