// The demo company for a test of the kit's DbTest, copied from one made once per test
// program instead of being written again for every test.
#pragma once

#include <vector>

#include "demo/company.h"

namespace testkit {

// The demo company in the running DbTest's database, as demo::make_company makes it on the
// fresh database, copied from one made once per test program and build. Called first, before
// the test writes anything (what was written before is lost); the database keeps its name
// (db_path_ stays what it was). False, with the thread's error state set, when it cannot be
// made.
bool use_demo_company(demo::Summary& out);

// The standard configuration's files of these types (reference/standard/) in the running
// DbTest's database, through the import as init loads them (a row already there is kept): for
// a test that builds its company from parts. False, with each file's fault added as a failure
// of the test, when one does not load.
bool load_standard_files(const std::vector<const char*>& types);

}  // namespace testkit
