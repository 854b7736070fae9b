// The current account's windows: the chooser of the period, the billing of closed periods,
// the payment authorisation of the period in hand, the line form both use, the lookup of a
// service's payment and deduction rows, and the payment form of a row.
#pragma once

namespace BENO2 {

// "Pagos/Deducciones": the period in CAT's buffer (GLO.ANO, GLO.MES), leading to the
// billing and to the authorisation; it stays open until "Salir".
void SLCPAGOS();
// "Facturación": the closed calendars, their payment rows and each row's lines; the
// invoiced total of the row recomputed after every return from the line form.
void FACTURACION();
// "Autorizar Pagos": the payment rows of GLO.ANO/GLO.MES with their lines; the liquidated
// and payable totals recomputed after every return from the line form; "&Autorizar".
void PAGOS();
// "Registro de Detalle de Cuenta Corriente": the line in CCH's buffer of the payment row in
// CCS's buffer, as the global request says.
void FRMDETALLE();
// "Consultar Pagos por Servicio": the PGD rows of the service in SER's buffer.
void SLCPGD();
// "Autorizacion de Pagos": the payment's date, form and payer of the row in CCS's buffer.
void FRMPAGOS();

}  // namespace BENO2
