#pragma once
// How many times any connection of the process was asked to open a database (opened or
// not): the test programs that must never reach one check it around each test.

namespace rt {

unsigned long long database_opens_asked();

}  // namespace rt
