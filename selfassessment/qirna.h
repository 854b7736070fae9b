// The self-assessment module QIRNA: the closing of the self-assessment period and the
// affiliation salary update it carries (more of the module comes with its issues).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QIRNA {

// One affiliation whose reported salary a closing changed.
struct ChangedAffiliation {
    std::string employee, entity, branch, service;
    double before = 0, after = 0;  // reported salary before and after
    std::int32_t from = 0;         // day number from when the new salary applies
};

// What the last closing did, for the host to print.
struct ClosingRecord {
    long employees = 0;  // employees read
    std::vector<ChangedAffiliation> changed;
    bool calendar_found = false;
    bool closed = false;  // the calendar row got state "1" and the writes were committed
};

// The module's globals, one per process: the calendar row worked on and the last closing.
struct QirnaModule {
    std::int32_t CNSCAT = 0;
    ClosingRecord closing;
};
extern QirnaModule MOD;

}  // namespace QIRNA

namespace BENO2 {
// The closing of the self-assessment period chosen in GLO.ANO and GLO.MES, with the CAT
// and PSS rows of the calling thread's buffers: by branch when "GOSSA:GenMuaSuc" is "S",
// otherwise the window "Cierre del Período" whose "Aceptar" runs OCIERRE.
void AUT506();
// The closing by branch (its window and web entry come with their issue).
void AUT506_SM(std::string_view request);
}  // namespace BENO2

// The whole-employer closing worker: the period's permanent salary changes into the
// affiliations, then the calendar row closed; all in one transaction.
void OCIERRE();
