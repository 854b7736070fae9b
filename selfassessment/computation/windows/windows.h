// The windows that start a self-assessment run: the main window and its period, the
// process window (also started unattended by a request), the selection lists of the run,
// the list of employees, the viewer of the run's messages, and the classification window
// the process window asks for a classified run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/context/classification.h"
#include "runtime/queue.h"
#include "runtime/text.h"
#include "selfassessment/qirna.h"

namespace BENO2 {

// The process window's request of an unattended start: 59 characters.
struct WinlqRequest {
    rt::String<4> ANO;
    rt::String<2> MES;
    rt::String<30> TIPO_LIQ;
    rt::String<1> BOR_AMA;    // digit
    rt::String<1> MNJ_CREE;   // digit
    rt::String<1> CLASIFICA;  // "1": a classified run, the ranges in GLO.QCL
    rt::String<20> CNSCAT;    // the calendar's id, as digits

    static WinlqRequest parse(std::string_view text);
    std::string text() const;
};

// "Autoliquidación": the return type and period, and the buttons of the period.
void AUTOLIQUIDACION();
// "Proceso de Autoliquidación". An empty request opens the window; under the web host the
// request runs unattended and no window shows.
void WINLQ(std::string_view request);
// The selection lists of the run: entities, entity and branch pairs, entity branch
// services, employees.
void TAGESS();
void TAGESU();
void TAGESV();
void TAGEMP();
// The magnetic-media window, and the reports and payments of the period.
void AUT505(const std::vector<std::string>& arguments);
void SLCLIQ();
void SLCPAGOS();

// The ESV rows an unattended request selects from its scope and WEP.FILTRADO, as QLA rows
// (for a beneficiary, its affiliations and the period's novelties).
std::vector<QIRNA::QlaEntry> request_selection(std::string_view scope, std::string_view filter);

}  // namespace BENO2

namespace QIRNA {

// Branches: the list of employer branches of the run.
void TAGSUC();

// The condition on EMP of the chosen classification ranges (CAMPO, DESDE, HASTA of the
// entries with a priority above 0), every bound a literal; two columns of EMP joined by a
// comma are compared written together; a range whose column is not EMP's is left out.
// Blank without ranges.
std::string classification_filter(const rt::Queue<QclEntry>& ranges);

// Told the selection of an unattended start just before its run (null: nobody).
void set_selection_listener(void (*listener)(const std::vector<QlaEntry>& rows));
void notify_selection(const std::vector<QlaEntry>& rows);

}  // namespace QIRNA

namespace QIRNA {

// What a run refused by another run's lock leaves: the message told and whether the lock
// could not be taken at all.
struct LockRefusal {
    std::string message;  // blank: the run was not refused
    bool failed = false;  // the lock could not be taken (storage)
};
extern LockRefusal last_lock_refusal;

// Runs the selection in QLA under the lock of the period's calendar and its employees (the
// beneficiaries of QLA, else GLO.FILTRADO, else everyone). When another run holds some of
// them nothing runs: the refusal is told (a message, or a trace line under the web host),
// counted, and kept in last_lock_refusal. True when the run was made.
bool run_selection();

}  // namespace QIRNA
