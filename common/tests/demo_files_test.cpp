// The demo company's own files (docs/demo-company/) against the demo they make: each one
// passes the office's import whole, and the demo holds every row of each as the file has it,
// so that no code of the demo changes a row after its file and the files are the company.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "demo/company.h"
#include "demo/company_files.h"
#include "runtime/errors.h"
#include "setup/import/import.h"
#include "setup/reference/files.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace demo_files_test {

class DemoFilesTest : public testkit::DbTest {};

TEST_F(DemoFilesTest, EachFileChecksWholeOnTheDemoItMadeAndChangesNoRow) {
    demo::Summary made;
    ASSERT_TRUE(testkit::use_demo_company(made))
        << rt::driver_message() << (made.failed_checks.empty() ? "" : made.failed_checks[0]);
    std::set<std::string> types;
    for (const reference::File& f : demo::company_files()) {
        SCOPED_TRACE(f.type);
        types.insert(f.type);
        const import::Layout* layout = import::layout(f.type);
        ASSERT_NE(layout, nullptr) << "no hay importación de " << f.type;
        // Checked as an office's file with --reemplazar, nothing written.
        const import::Result r = import::import_text(*layout, f.text, false, "PRUEBA", true);
        ASSERT_TRUE(r.faults.empty()) << r.faults.front().text();
        EXPECT_TRUE(r.storage_error.empty()) << r.storage_error;
        EXPECT_GT(r.rows, 0);
        EXPECT_EQ(r.added, 0);
        EXPECT_EQ(r.changed, 0);
        EXPECT_EQ(r.unchanged, r.rows);
    }
    // The company's people, its own concepts and its December's situations are files.
    for (const char* type :
         {"EMP", "HSL", "ESE", "CPT", "CVR", "CAD", "OGR", "NVN", "INE",  "APE",  "MSP", "EBE",
          "VAC", "ACU", "CHE", "AHE", "NOM", "PPR", "CTR", "PSS", "EMPV", "CCOV", "LQE", "NVSA"}) {
        EXPECT_TRUE(types.count(type)) << "falta docs/demo-company/" << type << ".csv";
    }
}

// A file that no longer loads stops the demo whole, and says which file and why.
TEST_F(DemoFilesTest, AFileThatNoLongerLoadsIsNamedAndNothingIsKept) {
    std::vector<std::string> faults;
    // The novelties name the payroll type, employees and concepts the empty database does not
    // have: the file's line and column are told, the line as an editor shows it (the file's
    // source line, the header, then its first row).
    EXPECT_FALSE(demo::load_company_files({"NVN"}, faults));
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults.front().find("docs/demo-company/NVN.csv: línea 3, campo TIPO_NOM"),
              std::string::npos)
        << faults[0];
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM NVN"), "0");
    // A type with no file of the demo is a fault too, not a silent load of nothing.
    faults.clear();
    EXPECT_FALSE(demo::load_company_files({"CES"}, faults));
    EXPECT_FALSE(faults.empty());
}

}  // namespace demo_files_test
