// The records of the combination, one by one in employee order: the record's minimum
// salary, entity codes, affiliation, aliases and novelties, the novelty pass and checks,
// the days and bases, the structure of an entry or retirement, and the record written back.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "common/employee_rows_ahead.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/tcot.h"
#include "data/tables/vsy.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "selfassessment/computation/auto5/auto5.h"
#include "selfassessment/qirna.h"
#include "selfassessment/rows_by_key.h"

namespace QIRNA::auto5 {

void tell_record_observer(const Auto5& a);

namespace {

std::string up_auto5_records(std::string_view s) {
    return rt::upper(rt::clip(s));
}

}  // namespace

void Auto5::minimum_salary() {
    PENSIONADO_COMP = 0;
    // The administrator's minimum as an amount: its number of minimum wages (one when it
    // names none) times the legal minimum wage, as every later use compares it.
    SAL_MINIMO = (ESS.SAL_MINIMO > 0 ? ESS.SAL_MINIMO : 1) * VSY.SAL_MIN_LEGA;
    debug("ANTES AQUI INICIA LOC:SAL_MINIMO " + rt::num_text(SAL_MINIMO) + " LOC:PENSIONADO_COMP " +
          rt::num_text(PENSIONADO_COMP) + " AMA:PENSIONADO " + AMA.PENSIONADO.str());
    TCOT.clear();
    TCOT.TIPO_COTIZANTE = rt::clip(AMA.TIPO_COTIZANTE.str());
    if (!TCOT.get(TCOT.TCOTLLAVE)) TCOT.clear();
    const bool pensioner = rt::clip(AMA.PENSIONADO.str()) == "1";
    const bool shared = rt::clip(TCOT.COMPARTIDA.str()) == "1";
    if (pensioner && shared) {
        PENSIONADO_COMP = 1;
        SAL_MINIMO = 0;
    }
    if (rt::clip(P.PenAjuMin) == "N" && pensioner) {
        PENSIONADO_COMP = 1;
        SAL_MINIMO = shared ? 0 : VSY.SAL_MIN_LEGA;
    }
    TOPE_SMLV = TCOT.TOPE_SMLV;
    debug(" AQUI INICIA Autol:PenAjuMin " + P.PenAjuMin + " LOC:SAL_MINIMO " +
          rt::num_text(SAL_MINIMO) + " LOC:PENSIONADO_COMP " + rt::num_text(PENSIONADO_COMP) +
          " TCOT:COMPARTIDA " + TCOT.COMPARTIDA.str());
}

void Auto5::LIMPIAR_VARIABLES() {
    nret = ning = dias_ret = dias_ing = dias_tda = dias_arp = dias_irp = dias_c = VPS = 0;
    xdias = 0;
    nv = 1;
    NOVEDAD = std::string(12, ' ');
    for (std::string& c : cn_v) c.clear();
    stotal = ntotal = ult_sal = QNVSSALRIO = 0;
    dias_sln = valor_sln = valor_slnCom = 0;
    dias_ige = valor_ige = diasAtras_Ige = 0;
    dias_lma = valor_lma = dias_lmaP = Valor_lmaP = diasAtras_lma = 0;
    dias_vac = valor_vac = 0;
    valor_irp = diasAtras_IRP = valor_arp = diasAtras_ARP = 0;
    valor_vst = valor_nsal = valor_vt = valor_ve = valor_avp = 0;
    N_INCEG.clear();
    N_LICMAT.clear();
    IbcDif = BASENLAB = BASENSALF = payroll_vst = 0;
    ASOCIACION_VALOR = 0;
    CODIGO_CT_NVS.clear();
    RETPDSIG = NVSINCLMA = DIAS_ATRAS = 0;
}

void Auto5::ProcesarAMA() {
    auto F = [](const auto& v) { return FNSQLFMT(v); };
    const std::string cat = FNSQLFMT(static_cast<long long>(MOD.CNSCAT));
    const std::string head = "SELECT * FROM AMA  WHERE  AMA.ANO = " + F(GLO.ANO.str()) + " AND " +
                             " AMA.MES = " + F(GLO.MES.str()) + " AND " +
                             " AMA.EMP_SS = " + F(ESV.EMP_SS.str()) + " AND " +
                             " AMA.SUCURSAL = " + F(ESV.SUCURSAL.str()) + " AND ";
    if (rt::clip(MOD.TIPO_LIQ.str()) == "Beneficiario") {
        FILTRADO = head + " AMA.SERVICIO = " + F(ESV.SERVICIO.str()) + " AND " +
                   " AMA.CNSCAT = " + cat + " AND " +
                   " AMA.EMPLEADO = " + F(MOD.QLA.buffer.EMPLEADO.str()) + " ORDER BY AMA.EMPLEADO";
    } else {
        FILTRADO = head + " AMA.CNSCAT = " + cat + " AND " +
                   " AMA.SERVICIO = " + F(ESV.SERVICIO.str()) + " ORDER BY AMA.EMPLEADO";
    }
    debug("--------INICIO ProcesarAMA -  qla:EMPLEADO " + MOD.QLA.buffer.EMPLEADO.str() + " " +
          ESV.SERVICIO.str() + " " + ESV.SUCURSAL.str() + " " + MOD.TIPO_LIQ.str());
    debug(" ProcesarAMA fILTRADO " + FILTRADO);
    // The records' identities in the statement's order, then the records read again by their
    // identities a block at a time as their turn comes: the run holds a block, not the
    // service's whole month. A record removed after its block was read is found gone by its
    // update.
    if (ERROR_SQL(AMA.send_sql_streaming(FILTRADO))) return;
    std::vector<std::int32_t> ids;
    std::vector<std::string> employees;
    while (AMA.next()) {
        ids.push_back(AMA.CNSAMA);
        employees.push_back(rt::clip(AMA.EMPLEADO.str()));
    }
    if (rt::error_code() != rt::kNoRecordAvailable && ERROR_SQL(false)) return;
    // The employees and their affiliations, which every record reads and none writes, read
    // a block of employees at a time.
    rt::OpenedHere emp(EMP), ese(ESE);
    employee_rows::EmployeeRowsAhead rows_ahead({{EMP, *EMP.EMPLLAVE}, {ESE, *ESE.ESELLAVE2}},
                                                std::move(employees));
    QIRNA::RowsByKey records(AMA, "CNSAMA", std::move(ids), {}, 64);
    ahead = &rows_ahead;
    struct AheadEnds {
        Auto5& a;
        ~AheadEnds() {
            a.ahead = nullptr;
            a.block_sums.clear();
            a.block_raises.clear();
            a.block_novelties.clear();
            a.raises_read = false;
        }
    } ahead_ends{*this};
    // The records' transactions committed several at a time: each record is a savepoint of
    // the group's, so that a record that fails undoes its own writes only.
    rt::CommitGroup group;
    const auto group_lost = [this, &group] {
        trace("1. ERROR COMMIT AMA " + rt::num_text(group.held()) + " registros " +
              rt::error_text() + " COMMIT ama " + rt::driver_message());
        for (int i = 0; i < group.held(); ++i) rt::count_failure();
    };
    // On a server the records' updates wait to go a block at a time (see HeldUpdate); what
    // waits goes before the group ends, however it ends: the records before one that unwinds
    // keep what they wrote, as the group keeps it (the one unwinding dropped its own).
    struct HeldEnds {
        Auto5& a;
        ~HeldEnds() {
            if (std::uncaught_exceptions() > 0) {
                try {
                    a.send_held_updates();
                } catch (...) {
                    a.drop_held_updates();
                }
            } else {
                a.send_held_updates();
            }
            a.holding_updates = false;
        }
    } held_ends{*this};
    holding_updates = rt::thread_connection().postgres();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::int32_t id = records.key(i);
        rows_ahead.before(i);
        group.before_unit();
        if (!records.load(i)) {
            if (rt::error_code() != rt::kRecordNotFound) {
                if (ERROR_SQL(false) && ended) return;
                continue;
            }
            record_gone_trace(id);
            continue;
        }
        process_record();
        if (!group.after_unit()) group_lost();
        if (ended) return;
    }
    send_held_updates();
    if (!group.commit()) group_lost();
    if (ended) return;
    if (PROCESADOS == 0) {
        trace("");
        trace("ATENCION NO PROCESO A NADIE DEL AMA con admon: " + rt::clip(ESV.EMP_SS.str()) +
              " sucursal: " + rt::clip(ESV.SUCURSAL.str()) +
              "  servicio: " + rt::clip(ESV.SERVICIO.str()));
        trace("");
    }
}

bool Auto5::record_is_gone(bool written) const {
    return record_gone || (!written && rt::error_code() == rt::kRecordNotFound);
}

void Auto5::record_written(bool written, bool gone) {
    if (gone) {
        --PROCESADOS;
        record_gone = false;
        record_gone_trace(AMA.CNSAMA);
        return;
    }
    if (!written) {
        trace("1. ERROR PUT AMA MUA:EMPLEADO " + AMA.EMPLEADO.str() + " " + rt::error_text() +
              " PUT ama " + rt::driver_message());
        rt::count_failure();
        write_failed = true;
    }
}

void Auto5::record_gone_trace(std::int32_t id) {
    trace(" ERROR el registro AMA " + rt::num_text(id) + " ya no existe: no se liquida");
    rt::count_failure();
}

void Auto5::process_record() {
    debug("--------INICIO Ciclo ProcesarAMA - DEL EMPLEADO " + AMA.EMPLEADO.str() + " " + FILTRADO +
          " " + AMA.EMPLEADO.str() + " " + AMA.DOCTO_IDENT.str() + " " +
          rt::num_text(WEP.QEMP.records()));
    yield_every_hundred(event_count);
    if (!rt::clip(P.AutolDebugEMP).empty())
        P.AutolDebug =
            up_auto5_records(AMA.EMPLEADO.str()) == up_auto5_records(P.AutolDebugEMP) ? 1 : 0;
    if (WEP.QEMP.records() > 0) {
        const std::string code = up_auto5_records(AMA.EMPLEADO.str());
        bool listed = false;
        for (const QempEntry& e : WEP.QEMP.entries())
            if (rt::clip(e.EMPLEADO.str()) == code) listed = true;
        if (!listed) return;
    }
    // The employee and his affiliations, read by several steps of the record and written
    // by none, read once for it.
    rt::KeptReadsHere kept_employee(EMP), kept_affiliations(ESE);
    minimum_salary();
    LIMPIAR_VARIABLES();
    cot_volaf = cot_volap = salbasalias = sal_bas = 0;
    DOCTO_LIQ = "0";

    // The record's two updates are written together. Held on a server, they go after the
    // record's end with the block's, each record's failure told in its place: the record
    // then writes nothing of its own to undo.
    write_failed = record_gone = false;
    last_update_held = false;
    std::optional<rt::Transaction> tx;
    if (!holding_updates) tx.emplace(rt::thread_connection(), rt::Transaction::Begin::AtFirstWrite);
    struct FirstUpdateEnds {
        Auto5& a;
        ~FirstUpdateEnds() { a.end_first_update(); }
    } first_update_ends{*this};
    BUSCARCOD_();
    QNVS.free();
    QNVSINGRET.free();
    QNVSIR.free();
    ESE.clear();
    ESE.EMPLEADO = AMA.EMPLEADO.str();
    ESE.SERVICIO = ESV.SERVICIO.str();
    if (!ESE.get(ESE.ESELLAVE2)) ESE.clear();
    if (rt::clip(ESE.ESTADO.str()) == "R") DOCTO_LIQ = "1";
    debug(" 5. ANTES DE CARGA_ESE_PLANN EMPLEADO " + ESE.EMPLEADO.str() + " " + ESE.EMP_SS.str());
    CARGA_ESE_PLANN();
    debug(" 5. DESPUES DE CARGA_ESE_PLANN EMPLEADO " + ESE.EMPLEADO.str() + " " + ESE.EMP_SS.str());
    VerAlias();
    if (ended) return;
    debug(" Despues de VerAlias salbasalias$ " + rt::num_text(salbasalias) + " " +
          rt::num_text(sal_bas));
    EMPLEADO = AMA.EMPLEADO.str();
    NVS_EMPLEADO = EMPLEADO;
    EMP.EMPLEADO = AMA.EMPLEADO.str();
    EMP.DOCTO_IDENT = AMA.DOCTO_IDENT.str();
    CargarNVS();
    if (ended) return;
    debug(" Despues de CargarNVS salbasalias$ " + rt::num_text(salbasalias) + " " +
          rt::num_text(sal_bas) + " " + rt::num_text(QNVS.records()));
    ++PROCESADOS;
    ESE.clear();
    ESE.EMPLEADO = EMPLEADO;
    ESE.SERVICIO = ESV.SERVICIO.str();
    if (!ESE.get(ESE.ESELLAVE2)) ESE.clear();
    debug(" 6. ANTES DE CARGA_ESE_PLANN EMPLEADO " + ESE.EMPLEADO.str() + " " + ESE.EMP_SS.str());
    CARGA_ESE_PLANN();
    debug(" 6. DESPUES DE CARGA_ESE_PLANN EMPLEADO " + ESE.EMPLEADO.str() + " " + ESE.EMP_SS.str());
    ProcesaQNVS();
    if (ended) return;
    xdias = dias_ret + dias_tda;
    debug(" DESPUES DE ProcesaQNVS xdias# " + rt::num_text(xdias) + " " + rt::num_text(dias_ret) +
          " " + rt::num_text(sal_bas) + " " + rt::num_text(dias_tda));
    ASOCIACION();
    debug(" PROCESARAMA EMPLEADO " + rt::num_text(xdias) + " " + rt::num_text(SER.TOPEMAXAPORT) +
          " " + rt::num_text(ESV.TOPEMAXAPORT) + " " + rt::num_text(TOPEMAX) + " " +
          rt::num_text(sal_bas) + " " + ESE.ESTADO.str() + " " + EMPLEADO + " " +
          rt::num_text(tarifa));
    VERIFIQUERETIROYTRASLADOS();
    if (ended) return;
    tell_record_observer(*this);
    debug(" Actualizar ama por novedades  salbasalias$ " + rt::num_text(salbasalias) + " " +
          rt::num_text(sal_bas) + " " + codigo_ct + " " + rt::num_text(TOPEMAX) + " " +
          rt::num_text(tarifa) + " " + AMA.NOVEDAD_V.str());
    datos_ama();
    if (ended) return;
    const std::string codes = rt::clip(AMA.NOVEDAD_V.str());
    for (const std::string& code : {rt::clip(PSS.NOVED_RET.str()), rt::clip(PSS.NOVED_ING.str())}) {
        if (code.empty() || codes.find(code) == std::string::npos) continue;
        COD_NOVEDAD = code;
        CAMBIAR_ESTRUCTURA();
    }
    debug(" --Actualizar ama empleado " + AMA.EMPLEADO.str());
    const bool written = put_record();
    if (!last_update_held && tx) {
        if (record_is_gone(written)) {
            // Gone since its block was read: nothing of it stays, as when it was gone before.
            tx->rollback();
            record_written(written, true);
        } else {
            record_written(written, false);
            if (!tx->commit()) {
                trace("1. ERROR COMMIT AMA MUA:EMPLEADO " + AMA.EMPLEADO.str() + " " +
                      rt::error_text() + " COMMIT ama " + rt::driver_message());
                // A record whose write failed is counted once.
                if (!write_failed) rt::count_failure();
            }
        }
    } else if (!last_update_held) {
        record_written(written, record_is_gone(written));
    }
    debug(" 3 MODIFICANDO AMA PUT AMA:EMPLEADO " + AMA.EMPLEADO.str());
    debug("--------FIN ProcesarAMA se modifica el empleado " + ESV.EMP_SS.str() + " " +
          ESV.SUCURSAL.str() + " " + ESV.SERVICIO.str() + " " + rt::num_text(AMA.TARIFA) + " " +
          rt::num_text(AMA.COTIZ_OBL) + " " + AMA.CDG_CCF.str() + " " +
          rt::num_text(AMA.FONDO_SOLI));
    QNVS.free();
    QNVSINGRET.free();
    QNVSIR.free();
}

}  // namespace QIRNA::auto5
