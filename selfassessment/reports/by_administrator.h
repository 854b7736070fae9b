// The self-assessment by administrator, branch and service: one line per record of the
// period (or of a range of the three joined), with counts and sums per service, branch
// and administrator, the health fund's part after each health group and the pension total
// after each pension group.
#pragma once

#include <string>
#include <vector>

#include "runtime/text.h"
#include "selfassessment/reports/report_frame.h"

namespace BENO2 {

struct Aut600r : QIRNA::ReportFrame {
    Aut600r();

    // Report variables.
    rt::CString<13> NOVEDAD;    // the novelty column: stored text or letters
    rt::CString<31> SERVICIO1;  // the record's service description
    double NRO = 0;             // 1 on a printed detail line
    rt::CString<13> ENTIDADS;   // the health group's label
    rt::CString<13> ENTIDADP;   // the pension group's label
    double FONDOSALUD = 0, BASE = 0, IBC = 0, PENSION = 0;
    double health_sum = 0, solidarity_sum = 0;
    std::string previous_health_key, previous_health_service;
    std::string previous_pension_key, previous_pension_service;
    // The named parameters of the run.
    rt::CString<21> mnj_contrat, cod_cc_di, cod_dp_di;

    void read_parameters();
    // The report's statement for the kind in QIRNA::MOD.TPINF_AUT.
    std::string statement() const;
    // The record loop over the calendar row of the period.
    bool TakeRecord() override;
    // Only the period's first calendar row drives the report.
    rt::RecordAction ValidateRecord() override;
    bool Init() override;

  private:
    void row();
    void health_step();
    void pension_step();
    void closing_blocks();
    void health_fund_block(const std::string& service);
    void export_row();
    std::string group_key() const;
    std::string group_label() const;
    void build_bands();
};

// Runs the report with the globals the report window left; the global response.
int AUT600R();

}  // namespace BENO2
