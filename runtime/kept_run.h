// Which run of the tables that keep their reads is alive (see rt::KeptTableReads), and which
// employee's computation (rt::KeptEmployeeReads): a caller that keeps what it derived from
// such reads keeps it for that run or computation only.
#pragma once

namespace rt {

// The run a KeptTableReads makes now: a number no other run had; 0 while none lives.
unsigned long long kept_run_number();

// The employee's computation a KeptEmployeeReads makes now on the calling thread (see
// rt::KeptEmployeeReads): a number no other had; 0 while none lives.
unsigned long long kept_employee_number();

// The opening of the calling thread's database (rt::Connection::serial()).
unsigned long long thread_connection_serial();

// What a caller derived from reads kept for a run, for that run on that opening of the
// thread's database only: of_run() gives the value of the run alive now, made anew when the
// run or the opening changed since it was last asked; null while no run lives.
template <class T>
class KeptForRun {
  public:
    T* of_run() {
        const unsigned long long now = kept_run_number();
        if (now == 0) return nullptr;
        const unsigned long long serial = thread_connection_serial();
        if (now != run_ || serial != opening_) {
            run_ = now;
            opening_ = serial;
            value_ = T{};
        }
        return &value_;
    }

  private:
    unsigned long long run_ = 0, opening_ = 0;
    T value_{};
};

}  // namespace rt
