/*
 * Reads a window's class name from its run-time type, holds two fixed tables (the menu headings in
 * order, and the windows that other windows open), and finds and words the role behind a right.
 * The tables are built on their first call and handed out by reference, so callers share one copy.
 * The role lookup and the refusal text both ask about the application held in one variable, which
 * has to be kept before either is called; until then they ask about an empty name.
 */
#include "desk/registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "data/roles.h"
#include "runtime/window.h"

namespace desk {

// Walks the demangled name one "::" part at a time and joins the parts worth keeping:
// "QIRNA::(anonymous namespace)::Winlq" becomes "QIRNA::Winlq". typeid sees the object's own class
// through the reference only while rt::Window has a virtual function.
std::string window_class_name(const rt::Window& w) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it is released with free and not delete; on
    // failure it returns null and the raw type name is used instead.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(w).name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? demangled.get() : typeid(w).name();
    // The namespaces kept, an anonymous one and a function's scope ("f(int)::") dropped.
    std::string out;
    std::size_t at = 0;
    while (at < full.size()) {
        std::size_t end = full.find("::", at);
        std::string part = full.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // A function's parameters may hold "::" themselves: the part runs to its ")".
        if (part.find('(') != std::string::npos && part.find(')') == std::string::npos) {
            // In "f(std::string)::Winlq" the first "::" lies inside the parameters and cuts the
            // part to "f(std". The search restarts from the ")" at 13, finds the "::" at 14, and
            // the next part begins at 16 with "Winlq". With no ")" or nothing after it, end is
            // npos and the loop stops.
            const std::size_t close = full.find(')', at);
            end = close == std::string::npos ? std::string::npos : full.find("::", close);
            // A lone parenthesis is enough for the test below to drop the whole function scope.
            part = "(";
        }
        // The separator goes in only before a part that follows a kept one, so a dropped first
        // part leaves no leading "::".
        if (part != "(anonymous namespace)" && part.find('(') == std::string::npos)
            out += (out.empty() ? "" : "::") + part;
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return out;
}

// The list is written out by hand: a heading constant added to registry.h takes no place in the
// order until it is added here too.
const std::vector<std::string>& menu_order() {
    static const std::vector<std::string> order = {
        kMenuPayroll,  kMenuSelfAssessment, kMenuIntegrated, kMenuLegal,
        kMenuTreasury, kMenuCommands,       kMenuOther};
    return order;
}

// One row is one way to reach a class, so a class can have several: RangeForm is opened by
// ClassificationFields and by ClassificationList, and a search that stops at the first row misses
// the other. Rows chain through their second name: RecordForm from RecordList, Tagemp, Winlq and
// at last MainWindow, which has no row of its own.
const std::vector<Reached>& reached_windows() {
    // The window that opens each (its button, menu row or list), as the libraries wire it.
    static const std::vector<Reached> all = {
        // Classes the others are made from.
        {"ProcessWindow", "base"},
        {"UpdateForm", "base"},
        {"FramedBrowse", "base"},
        {"FramedForm", "base"},
        {"MarkedList", "base"},
        {"PairList", "base"},
        {"PeriodWindow", "base"},
        {"ReportFrame", "base"},
        {"AccountWindow", "base"},
        {"AtzEntryWindow", "base"},
        {"ChangeWindow", "base"},
        {"ClassificationListWindow", "base"},
        {"ClassificationRangeForm", "base"},
        // Any browse's query by example and any report's preview.
        {"QueryForm", "BrowseWindow"},
        {"PreviewWindow", "Aut600r"},
        // The self-assessment's main window and what it leads to.
        {"Winlq", "MainWindow"},
        {"Chooser", "MainWindow"},
        {"MagneticMediaWindow", "MainWindow"},
        {"Slcmau", "Winlq"},
        {"Tagemp", "Winlq"},
        {"Tagess", "Winlq"},
        {"Tagesu", "Winlq"},
        {"Tagesv", "Winlq"},
        {"Tagsuc", "Winlq"},
        {"ClassificationFields", "Winlq"},
        {"RangeForm", "ClassificationFields"},
        {"LinesList", "Tagemp"},
        {"RecordList", "Tagemp"},
        {"RecordForm", "RecordList"},
        {"Payments", "Chooser"},
        {"Billing", "Chooser"},
        {"PaymentForm", "Payments"},
        {"LineForm", "Payments"},
        {"RowLookup", "LineForm"},
        {"ClosingByBranchWindow", "MainWindow"},
        // Its queries and reports.
        {"QueryChooser", "QueriesHub"},
        {"Aut600", "QueriesHub"},
        {"Aut610", "QueriesHub"},
        {"ChosenProgram", "QueriesHub"},
        {"IncapacityKindWindow", "QueriesHub"},
        {"AdministratorQuery", "QueryChooser"},
        {"EmployeeQuery", "QueryChooser"},
        {"MonthQuery", "QueryChooser"},
        {"NoveltyList", "EmployeeQuery"},
        {"NoveltyForm", "NoveltyList"},
        {"CodeList", "NoveltyForm"},
        {"Aut600cla", "Aut600"},
        {"Aut600r", "Aut600"},
        {"Aut601r", "Aut600"},
        {"Aut610r", "Aut610"},
        {"IncapacityPairs", "IncapacityKindWindow"},
        {"Oincapac", "IncapacityPairs"},
        // The novelties menu.
        {"BeneficiaryList", "NoveltiesMenu"},
        {"EmployeeForm", "BeneficiaryList"},
        {"PeriodNoveltyList", "NoveltiesMenu"},
        {"PeriodNoveltyForm", "PeriodNoveltyList"},
        {"AffiliationList", "PeriodNoveltyForm"},
        {"ImportWindow", "NoveltiesMenu"},
        {"NoveltyImportImportWindow", "NoveltiesMenu"},
        {"RatesWindow", "NoveltiesMenu"},
        {"RiskWindow", "NoveltiesMenu"},
        {"TransferWindow", "NoveltiesMenu"},
        // The integrated return's generation, file and register.
        {"Ctlgenmua", "Wingenmua17"},
        {"Controlesmua", "Winexpmua17"},
        {"PgDedmua", "Winexpmua17"},
        {"Slcsuc", "Winexpmua17"},
        {"LineForm", "Controlesmua"},
        {"IntegratedLineFormLineForm", "LinesByEmployee"},
        {"QclForm", "Winclaama"},
        // The legal-and-accounting menu's rows.
        {"AdjustmentPostingWindow", "Tosk001"},
        {"AdjustmentWindow", "Tosk001"},
        {"Autorizaciones", "Tosk001"},
        {"WinRptAutoriza", "Tosk001"},
        {"ClosingWindow", "Tosk001"},
        {"NoveltyPostingWindow", "Tosk001"},
        {"ProvisionWindow", "Tosk001"},
        {"Tosk053", "Tosk001"},
        {"WinPlano", "Tosk001"},
        {"MarkingWindow", "Autorizaciones"},
        {"RptAutoriza", "WinRptAutoriza"},
        {"WinSlcDll", "Tosk053"},
        {"FrmQcn", "PayrollPostingWindow"},
        {"MultiplePolicies", "ExportWindow"},
        {"SlcContabiliza", "ExportWindow"},
        {"SlcFct", "SlcContabiliza"},
        {"SlcMcn", "SlcContabiliza"},
        {"SlcMcp", "SlcContabiliza"},
        {"BrwMcn", "WinMcnCtl"},
        {"FrmMcn", "BrwMcn"},
        {"ClassificationList", "WinMcnCtl"},
        {"RangeForm", "ClassificationList"},
        {"SlcCptSinCcu", "WinMcnCtl"},
        {"WinMcnCtlCpt", "WinMcnCtl"},
        {"WinSlcMcnCtl", "WinMcnCtl"},
        {"SlcCcu", "WinMcnCtlCpt"},
        {"WinSlcNom", "Tosk047"},
        {"SelNom", "WinSlcNom"},
        // The host's windows, opened by the commands the desk runs from their forms.
        {"ChosenRow", "orden pila-payments"},
    };
    return all;
}

namespace {
// Set before the desk serves, read by its pages' threads afterwards.
std::string g_rights_application;
}  // namespace

// No lock guards the string, and rights_application() returns a reference to it, so it must not be
// set again once other threads may be reading.
void keep_rights_application(const std::string& application) {
    g_rights_application = application;
}

const std::string& rights_application() {
    return g_rights_application;
}

// Only the first role is taken, so the order in which roles_giving lists them decides the answer
// when several give the key.
std::string role_for(const std::string& key) {
    // The first role that gives the key (the administrator's only when no other does).
    const std::vector<std::string> roles = data::roles_giving(rights_application(), key);
    return roles.empty() ? std::string() : roles.front();
}

// With `what` given, the sentence names it between «»; when it is empty the bare key stands there.
// The note at the end is looked up by the key in both cases.
std::string refusal_text(const std::string& user, const std::string& key, const std::string& what) {
    return "El usuario " + user + " no tiene derecho a " + (what.empty() ? key : "«" + what + "»") +
           data::roles_note(rights_application(), {key});
}

}  // namespace desk
