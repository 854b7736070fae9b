// The windows of the review of a posted movement: the posting controls, the controls by
// concept, the posting details, the concept-account consultation, the concepts without
// accounts, and the movement browse with its form. They share the control queues and
// globals of the module state (TOSK::MOD).
#pragma once

#include <string_view>
#include <vector>

#include "legal/review/controls.h"

namespace TOSK {

// "Controles de Contabilizacion": the vouchers of an accounting period with their sums and
// observation. One at a time per process: a second opening is refused with a message.
void WINMCNCTL();
// The vouchers the posting controls listed at their last search, each observed, as the window
// leaves them when it closes; none when it searched nothing.
std::vector<review::ControlRow> listed_vouchers();
// "Controles de Contabilización por Concepto": the concepts of the voucher in the QCBT
// buffer, as QCPT holds them; `restriction` is the payroll restriction ("N", "S", "P", "C").
void WINMCNCTLCPT(std::string_view restriction);
// "Detalles de Contabilización": mode "Concepto" (the concept in the QCPT buffer) or
// "Cuenta" (the voucher's lines in error).
void WINSLCMCNCTL(std::string_view mode, std::string_view restriction);
// "Conceptos Cuentas Contables": the rules of the concept in the CPT buffer (of the voucher
// in MOD.COMPROBANTE when it is set), with the substitution rules of the highlighted one.
void SLCCCU();
// "Conceptos Sin Contabilización": QCPT as the caller filled it, with its export.
void SLCCPTSINCCU();
// "Movimiento Contable de Nómina": the lines of the voucher in the QCBT buffer of the
// accounting period; mode "C" is the classified browse.
void BRWMCN(std::string_view mode);
// "Movimiento Contable de Nómina" of the export window: the lines of its accounting year and
// month (and voucher) that its filter expression lets pass; read-only, classified, sorted.
void SLCMCN();
// "Consulta Movimientos Contables": the chooser of the consultations of an export (the native
// vouchers and payables offered only when "Tosk:NativaMCH" is not 0).
void SLCCONTABILIZA();
// "Consulta Movimiento Diario Por Comprobante": the native vouchers with their lines.
void SLCMCP();
// "Compromisos Financieros": the payables with their instalments.
void SLCFCT();
// "Registro del Movimiento Contable": one movement line, as the global request says.
void FRMMCN();

}  // namespace TOSK
