// Routines of the common library whose behaviour comes with later work: each is a neutral
// stand-in that leaves everything as it is, with one line saying what it will do.
#include <string>
#include <string_view>

#include "common/bram.h"
#include "common/movement.h"
#include "common/movement/recording.h"
#include "common/movement/writer.h"
#include "common/workdays.h"

// Will count the period's dates of the day type, leaving out the employee's vacation days.
std::int32_t O_DIA_FD(std::string_view) {
    return 0;
}
