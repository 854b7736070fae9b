#include "demo/personal.h"

#include <string>
#include <vector>

#include "demo/company_files.h"

namespace demo {

bool make_personal_demo() {
    // The places the employees name are the reference lists' (loaded before them); their
    // personal data are their file's columns, the jobs and the piece rates the demo's files.
    std::vector<std::string> faults;
    return load_company_files({"OFI", "LAB"}, faults);
}

}  // namespace demo
