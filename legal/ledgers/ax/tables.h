// The AX ledger's tables as its exporter declares them: the journal-header and journal-line
// staging tables and the number sequences, named with their owner QELTA and bound to the
// connection text GLO:CONDYN without driver options. Per thread, like every table.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/outside.h"

namespace ax {

class AxTable : public rt::OutsideTable {
  public:
    explicit AxTable(const char* name);
};

class AxJournalTable : public AxTable {
  public:
    rt::String<10> JOURNALNUM;
    rt::String<400> NAME;
    rt::String<20> VOUCHERSERIES;
    std::int32_t JOURNALTYPE = 0;
    rt::DateTime POSTEDDATE{};
    rt::String<20> JOURNALNAME;
    rt::String<3> CURRENCYCODE;
    double EXCHRATE = 0;
    double JOURNALTOTALCREDIT = 0;
    double JOURNALTOTALDEBIT = 0;
    std::int32_t REMOVELINEAFTERPOSTING = 0;
    rt::DateTime SESSIONLOGINDATE{};
    rt::DateTime MODIFIEDDATE{};
    rt::DateTime CREATEDDATE{};
    rt::String<3> DATAAREAID;
    std::int32_t RECID = 0;
    AxJournalTable();
};
extern thread_local AxJournalTable KOVRAXLEDGERJOURNALTABLE;

class AxJournalTrans : public AxTable {
  public:
    rt::String<10> JOURNALNUM;
    double LINENUM = 0;
    std::int32_t ACCOUNTTYPE = 0;
    rt::String<20> ACCOUNTNUM;
    rt::String<3> COMPANY;
    rt::String<3> OFFSETCOMPANY;
    rt::String<3> DATAAREAID;
    rt::String<400> TXT;
    double AMOUNTCURDEBIT = 0;
    double AMOUNTCURCREDIT = 0;
    rt::String<3> CURRENCYCODE;
    double EXCHRATE = 0;
    rt::String<20> TAXGROUP;
    rt::String<20> TAXCODE;
    rt::String<20> DIMENSION;
    rt::String<20> DIMENSION2_;
    rt::String<20> DIMENSION3_;
    rt::String<20> DIMENSION4_;
    rt::String<20> DIMENSION5_;
    rt::String<10> POSTINGPROFILE;
    rt::String<20> VOUCHER;
    rt::String<20> PAYMMODE;
    rt::DateTime TRANSDATE{};
    std::int32_t TRANSACTIONTYPE = 0;
    rt::String<20> DOCUMENTNUM;
    rt::DateTime DOCUMENTDATE{};
    rt::DateTime DUE{};
    rt::DateTime DATECASHDISC{};
    rt::DateTime LOADINGDATE{};
    rt::DateTime FILECREATED{};
    rt::DateTime LASTTRANSFERRED{};
    rt::DateTime TRANSFERREDON{};
    rt::DateTime IMPORTDATE{};
    rt::DateTime MODIFIEDDATE{};
    rt::DateTime CREATEDDATE{};
    double PROJQTY = 0;
    double COSTPRICE = 0;
    rt::String<10> PROJCATEGORYID;
    rt::String<10> PROJLINEPROPERTYID;
    rt::String<3> PROJSALESCURRENCYID;
    std::int32_t RECID = 0;
    AxJournalTrans();
};
extern thread_local AxJournalTrans KOVRAXLEDGERJOURNALTRANS;

class AxNumberSequence : public AxTable {
  public:
    rt::String<3> DATAAREAID;
    rt::String<20> NUMBERSEQUENCE;
    std::int32_t NEXTREC = 0;
    std::int32_t HIGHEST = 0;
    rt::String<20> FORMAT;
    const rt::Key* NUMBERSEQUENCEK1 = nullptr;
    AxNumberSequence();
};
extern thread_local AxNumberSequence NUMBERSEQUENCETABLE;

// The three, in the order they open.
std::vector<AxTable*> all_ax_tables();

}  // namespace ax
