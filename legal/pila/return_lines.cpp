// The PILA posting's return lines: the service list, the selection of the return's
// detail lines, their sum per employee and the employee loop in ascending employee order.
#include <string>
#include <vector>

#include "common/classification.h"
#include "common/employee_rows_ahead.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/mua.h"
#include "data/tables/ppr.h"
#include "data/tables/ser.h"
#include "data/tables/wdum.h"
#include "legal/pila/context.h"
#include "legal/posting/window_parts.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/uilock.h"

namespace DEMLA {
using pila::up;
namespace {

// The columns summed when an employee has more than one line.
constexpr const char* kSummed[] = {
    "DIAS_INCAP",         "DIAS_PENS",          "DIAS_SALUD", "DIAS_ARP",   "COTIZ_PENSION",
    "COTIZ_SALUD",        "VLR_UPC_ADIC",       "VLR_INCAP",  "COTIZ_ARP",  "APOR_CCF",
    "APOR_SENA",          "APOR_ICBF",          "APOR_ESAP",  "APOR_MINED", "APOR_SOLIDARIDAD",
    "SUBCTA_SOLIDARIDAD", "SUBCTA_SUBSISTENCIA"};

double value_of(const char* column) {
    return rt::to_number(MUA.field_text(column));
}

// A correction's line into the totals of its return: "I" the initial, "N" the correction.
void add_totals(WicContMua::QmuaEntry& e, const std::string& kind) {
    const std::string k = rt::clip(kind);
    std::array<double, 13>* t = k == "I" ? &e.A : k == "N" ? &e.C : nullptr;
    if (!t) return;
    // Every column but the incapacity value.
    for (std::size_t i = 0; i + 1 < pila::kTotals.size(); ++i)
        (*t)[i] += value_of(pila::kTotals[i]);
}

bool employee_exists(const std::string& code) {
    EMP.clear();
    EMP.EMPLEADO = code;
    const bool found = EMP.get(EMP.EMPLLAVE);
    rt::clear_error();
    return found;
}

}  // namespace

const std::string* pila::classification_column(std::string_view name) {
    // The columns the classification list gives the return's lines.
    static const std::vector<std::pair<std::string, std::string>> columns = [] {
        std::vector<std::pair<std::string, std::string>> c;
        rt::UiLockHolder ui;
        O_CREARQCL("MUA");
        for (const QclEntry& q : GLO.QCL.entries()) {
            const std::string field = rt::clip(q.CAMPO.str());
            // Only plain columns of the table.
            if (field.rfind("MUA.", 0) != 0 || field.find_first_of(" |+(") != std::string::npos)
                continue;
            c.emplace_back(rt::upper(rt::clip(q.CLASIFICA.str())), field);
        }
        GLO.QCL.free();
        return c;
    }();
    const std::string wanted = rt::upper(rt::clip(name));
    for (const auto& [n, column] : columns) {
        if (n == wanted) return &column;
    }
    return nullptr;
}

void WicContMua::CARGA_QSER() {
    QSER.clear();
    {
        rt::OpenedHere s(SER);
        const std::string sql = " SELECT * FROM SER  ORDER BY SER.SERVICIO";
        SER.send_sql(sql);
        if (!ERROR_SQL(sql)) {
            while (SER.next()) QSER.push_back({SER.TIPO.clip(), SER.SERVICIO.clip(), 0});
        }
        rt::clear_error();
    }
    struct Kind {
        const char* ccf;
        const char* type;
        const char* service;
    };
    constexpr Kind kinds[] = {{"3", "3", "CAJA"},
                              {"1", "1", "SENA"},
                              {"2", "2", "ICBF"},
                              {" 4", "4", "ESAP"},
                              {" 5", "5", "MIN"}};
    rt::OpenedHere p(PPR);
    for (const Kind& k : kinds) {
        const std::string sql = " SELECT * FROM PPR  WHERE    PPR.TIPO_CCF =" + std::string(k.ccf) +
                                "   AND TIPO = " + FNSQLFMT("P");
        PPR.send_sql(sql);
        if (ERROR_SQL(sql)) continue;
        if (PPR.next()) QSER.push_back({k.type, k.service, PPR.CNSPPR});
        rt::clear_error();
    }
}

std::string WicContMua::selection() const {
    const std::string period = FNSQLFMT(GLO.ANO.clip() + GLO.MES.clip());
    std::string w = " SELECT * FROM MUA  WHERE  MUA.TIPO_REG = " + FNSQLFMT("02") + " AND " +
                    " MUA.PER_APO = " + period;
    const std::string cat = FNSQLFMT(std::to_string(TOSK::MOD.CNSCAT));
    if (up(TIPO_PLANILLA) == "N") {
        w += " AND  MUA.CNSCAT IN (" + cat + "," + FNSQLFMT(std::to_string(CNSCATI)) +
             ") AND  MUA.EMPLEADO IN (SELECT EMPLEADO FROM MUA WHERE MUA.TIPO_REG = " +
             FNSQLFMT("02") + " AND  MUA.PER_APO = " + period + " AND MUA.CNSCAT = " + cat + ")";
    } else {
        w += " AND  MUA.CNSCAT =   " + cat;
    }
    if (!rt::clip(FILTRADO).empty()) w += " AND " + rt::clip(FILTRADO);
    std::string order = "MUA.EMP_SS,MUA.SUCURSAL,MUA.SERVICIO,MUA.DOCTO_IDENT";
    if (!rt::clip(ORDEN).empty()) order = rt::clip(ORDEN) + "," + order;
    return w + " ORDER BY " + order;
}

void WicContMua::SUMARIZA() {
    QMUA.clear();
    lines_read = 0;
    GLO.TREG = 0;
    const bool correction = up(TIPO_PLANILLA) == "N";
    // The table's rows, for the progress in thousandths.
    long rows = 0;
    {
        rt::OpenedHere w(WDUM);
        const std::string count = "SELECT COUNT(*) FROM MUA";
        WDUM.send_sql(count);
        if (!ERROR_SQL(count) && WDUM.next())
            rows = static_cast<long>(rt::to_number(WDUM.C1.str()));
        rt::clear_error();
    }
    const std::string sql = selection();
    dbg(" **FILTRADO " + sql);
    // The month's lines read as the database hands them out: only each employee's sum is kept.
    MUA.send_sql_streaming(sql);
    if (ERROR_SQL(sql)) return;
    while (MUA.next()) {
        lines_read++;
        GLO.TREG = rows > 0 ? static_cast<std::int32_t>(lines_read * 1000 / rows) : 0;
        // In the window one pass of the event loop every 100 lines.
        if (lines_read % 100 == 0) posting::show_progress(lines_read, rows, 1000);
        // Whether the employee exists is asked after the lines, a block of employees at a
        // time.
        const std::string code = MUA.EMPLEADO.clip();
        if (!rt::clip(DebugEmp).empty()) Debug = up(DebugEmp) == up(code) ? 1 : 0;
        employees++;
        auto it = QMUA.find(code);
        if (it == QMUA.end()) {
            QmuaEntry e;
            e.RECORD = mua_rows.pack(MUA);
            if (correction) add_totals(e, MUA.TIPO_PLANILLA_CAT.str());
            dbg(" SUMARIZA ADD QMUA empleado " + code + " " + MUA.DOCTO_IDENT.clip() + " " +
                MUA.EMP_SS.clip() + " " + MUA.SUCURSAL.clip() + " " + MUA.SERVICIO.clip() + " " +
                MUA.COD_CCF.clip() + " " + MUA.COD_AFP_ACTUAL.clip() + " " + MUA.CAMPO1.clip() +
                " " + rt::num_text(MUA.APOR_SOLIDARIDAD));
            QMUA.emplace(code, std::move(e));
            continue;
        }
        QmuaEntry& e = it->second;
        std::vector<double> add;
        for (const char* c : kSummed) add.push_back(value_of(c));
        const std::string ccf = MUA.COD_CCF.clip(), afp = MUA.COD_AFP_ACTUAL.clip(),
                          campo1 = MUA.CAMPO1.clip(), kind = MUA.TIPO_PLANILLA_CAT.str();
        if (correction) add_totals(e, kind);
        mua_rows.unpack(e.RECORD, MUA);
        for (std::size_t i = 0; i < std::size(kSummed); ++i)
            MUA.set_field_text(kSummed[i], rt::num_text(value_of(kSummed[i]) + add[i]));
        if (MUA.COD_CCF.clip().empty() && !ccf.empty()) MUA.COD_CCF = ccf;
        if (MUA.COD_AFP_ACTUAL.clip().empty() && !afp.empty()) MUA.COD_AFP_ACTUAL = afp;
        if (campo1.size() > MUA.CAMPO1.clip().size()) MUA.CAMPO1 = campo1;
        e.RECORD = mua_rows.pack(MUA);
        dbg(" SUMARIZA empleado " + code + " " + MUA.COD_CCF.clip() + " " + MUA.CAMPO1.clip());
    }
    rt::clear_error();
    // The sums of employees who do not exist are left out.
    std::vector<std::string> codes;
    for (const auto& [code, e] : QMUA) codes.push_back(code);
    employee_rows::EmployeeRowsAhead ahead({{EMP, *EMP.EMPLLAVE}}, codes);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        ahead.before(i);
        if (!employee_exists(codes[i])) QMUA.erase(codes[i]);
    }
}

void WicContMua::PROCESA_EMPLEADOS() {
    // The employees in the pass's order, for the self-assessment rows read a block at a time.
    pass_codes.clear();
    pass_position.clear();
    for (const auto& [code, e] : QMUA) {
        pass_position.emplace(code, pass_codes.size());
        pass_codes.push_back(code);
    }
    ama_block.clear();
    ama_rows.clear();
    accruals.clear();
    block_rows.clear();
    // The employees' rows and their affiliations (the third party of a line) read for a
    // block of the pass at a time: the posting changes neither.
    employee_rows::EmployeeRowsAhead ahead({{EMP, *EMP.EMPLLAVE}, {ESE, *ESE.ESELLAVE2}},
                                           pass_codes);
    rt::OpenedHere ese(ESE);
    std::size_t position = 0;
    for (auto& [code, e] : QMUA) {
        ahead.before(position++);
        mua_rows.unpack(e.RECORD, MUA);
        if (!employee_exists(code)) continue;
        qmua = &e;
        if (!rt::clip(DebugEmp).empty()) Debug = up(DebugEmp) == up(code) ? 1 : 0;
        employees++;
        dbg(" Inicio PROCESO empleado " + code + " " + EMP.APELLIDO.clip() + " " +
            EMP.NOMBRE.clip());
        BUSCAR_SER();
        dbg("");
    }
    qmua = nullptr;
    pass_codes.clear();
    pass_position.clear();
    ama_block.clear();
    ama_rows.clear();
    accruals.clear();
    block_rows.clear();
}

void WicContMua::RETURN_LINES() {
    rt::OpenedHere mua(MUA), emp(EMP);
    SUMARIZA();
    if (QMUA.empty()) {
        trace_line(" NO EXISTEN REGISTRO DEL MUA , REVISE Seleccion " + rt::clip(selection()));
        return;
    }
    PROCESA_EMPLEADOS();
    POR_CCH();
}

}  // namespace DEMLA
