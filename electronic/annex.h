// The electronic payroll support document's structure and code lists as this system emits
// them: every reading of the tax authority's technical annex is here, so that a later
// version of the annex changes this file (and docs/electronic-payroll.md says which).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace electronic {

// The XML namespaces the document is written and signed in: the signature's, its qualifying
// properties', and the extensions' that carry the signature inside the document.
inline constexpr const char* kSignatureNs = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char* kXadesNs = "http://uri.etsi.org/01903/v1.3.2#";
inline constexpr const char* kExtensionNs =
    "urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2";

// The document's kinds (TipoXML): the month's document and its adjustment note.
inline constexpr const char* kIndividual = "102";
inline constexpr const char* kAdjustment = "103";
// The environments (TipAmb): production and the test set; the test set by default.
inline constexpr const char* kProduction = "1";
inline constexpr const char* kTestSet = "2";
// The annex's version text and the CUNE's algorithm as the document names them.
inline constexpr const char* kVersion = "V1.0: Documento Soporte de Pago de Nómina Electrónica";
inline constexpr const char* kAdjustmentVersion =
    "V1.0: Nota de Ajuste de Documento Soporte de Pago de Nómina Electrónica";
// The root carries every namespace of the annex's root, the schema instance's under both of
// the prefixes it names (xs and xsi), and an empty SchemaLocation.
inline constexpr const char* kSchemaInstanceNs = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* kCuneAlgorithm = "CUNE-SHA384";
// The time zone of the generation time (Colombia, no daylight saving).
inline constexpr const char* kTimeZone = "-05:00";
// The signature policy a XAdES-EPES signature names: its address and the SHA-256 of the
// policy document, in base64; the role the signer claims.
inline constexpr const char* kSignaturePolicy =
    "https://facturaelectronica.dian.gov.co/politicadefirma/v2/politicadefirmav2.pdf";
inline constexpr const char* kSignaturePolicyHash = "dMoMvtcG5aIzgYo0tIsSQeVJBDnUnfSOfBpxXrmor0Y=";
inline constexpr const char* kSignerRole = "supplier";
inline constexpr const char* kSignaturePolicyDescription =
    "Política de firma para facturas electrónicas de la República de Colombia.";
// The namespace of the month's document and of its adjustment note.
inline constexpr const char* kIndividualNamespace =
    "dian:gov:co:facturaelectronica:NominaIndividual";
inline constexpr const char* kAdjustmentNamespace =
    "dian:gov:co:facturaelectronica:NominaIndividualDeAjuste";
// The address the QR text leads to, before the CUNE (the test set's and production's).
std::string qr_address(std::string_view environment);

// A group of the document an amount goes to. `element` is the annex's element; `list` the
// element that holds several of them (empty for one alone); `deduction` the deductions'
// side; `quantity` what the line's count is (days, hours or none); `non_salary` the
// non-salary attribute of a pair (BonificacionNS, AuxilioNS, ConceptoNS).
struct Group {
    const char* name;  // as the office's concept map (NELC.GRUPO) names it
    const char* description;
    bool deduction;
};

// Every group in the order the document writes them; `name` unique.
const std::vector<Group>& groups();
// The group of that name (any case), or null.
const Group* group_named(std::string_view name);
// The name given to a concept that pays nothing to the employee and is left out of the
// document (the employer's contributions, the provisions).
inline constexpr const char* kLeftOut = "NoAplica";

// The law's surcharges (RLG keys) an hour group's percentage is the sum of, on the day of the
// hours ("HED", "RN+RDF"); empty for a group of no hours.
std::string surcharge_keys(std::string_view group);

// The code lists the checks hold a document to.
// TipoDocumento from the identity document's class (EMP.CLASE_DOCTO); empty when none maps.
std::string document_type(std::string_view document_class);
bool is_document_type(std::string_view code);
// TipoContrato from the contract type (EMP.TP_CONTR); empty when none maps.
std::string contract_type(std::string_view contract);
bool is_contract_type(std::string_view code);
// TipoTrabajador: the contributor type of the PILA file (EMP.TIPO_COTIZANTE) when the list
// has it.
bool is_worker_type(std::string_view code);
// PeriodoNomina from the days of the payroll type's period (TNM.DIAS_P).
std::string payroll_period(double days);
bool is_payroll_period(std::string_view code);
// The incapacity's type (Incapacidad/@Tipo): 1 common, 2 professional, 3 work accident.
bool is_incapacity_type(std::string_view code);
// Pago/@Metodo: a cheque when the employee's payment form pays by cheque; a bank deposit when
// he has an account; cash otherwise.
inline constexpr const char* kBankDeposit = "42";
inline constexpr const char* kCash = "10";
inline constexpr const char* kCheque = "20";
// Pago/@Forma: cash (paid at once).
inline constexpr const char* kPaidAtOnce = "1";

}  // namespace electronic
