// The self-assessment by employee: for a range of identity documents, a header per employee,
// one line per record of the period and a footer with the health fund's part of the
// employee's health contribution and the employee's pension total.
#pragma once

#include <string>

#include "runtime/text.h"
#include "selfassessment/reports/report_frame.h"

namespace BENO2 {

struct Aut601r : QIRNA::ReportFrame {
    Aut601r();

    rt::CString<13> NOVEDAD;
    double FONDOSALUD = 0, BASE = 0, IBC = 0, PENSION = 0;
    std::string previous_document;
    bool first_row = true;

    std::string statement() const;
    bool TakeRecord() override;
    rt::RecordAction ValidateRecord() override;
    bool Init() override;

  private:
    void row();
    void export_row();
    void build_bands();
};

int AUT601R();

}  // namespace BENO2
