// The general ledger's tables as its exporter declares them: each one bound to the company
// database's connection text (AAG00102 and SY01500 to the system database's), named by
// its full name, with the columns the export reads and writes and the identity DEX_ROW_ID.
// Per thread, like every table.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/outside.h"

namespace gp {

// Base of the ledger tables here. It holds the identity column they share and takes the table's
// name and the choice of database, so a derived type adds only its own columns, its key pointers
// and a constructor. The columns are public members that form the record in memory: callers set or
// read them by name around the table's calls.
class GpTable : public rt::OutsideTable {
  public:
    // Kept in the base so that one member serves the derived tables and finish() can bind it for
    // them; a derived type must not declare a second one, which would hide this.
    std::int32_t DEX_ROW_ID = 0;
    // `system_db`: the system database's connection; `options`: the driver options.
    GpTable(const char* name, bool system_db, bool options);

  protected:
    // Binds the identity apart from the ordinary columns, by name and by reference, so the object
    // must stay where it is while the binding is in use. A derived table's members do not exist
    // yet while the GpTable constructor runs, so a call that is to follow their binding has to
    // come from the derived constructor's body.
    void finish() { bind_identity("DEX_ROW_ID", DEX_ROW_ID); }
};

// ACTINDX is the 32-bit number by which other tables here point to an account, GL10001 and
// AAG00200 among them. The account's written number is held as ten separate parts and no member
// holds the joined text, so code that needs it must join the parts itself.
class GpGL00100 : public GpTable {
  public:
    std::int32_t ACTINDX = 0;
    rt::String<7> ACTNUMBR_1;
    rt::String<7> ACTNUMBR_2;
    rt::String<7> ACTNUMBR_3;
    rt::String<7> ACTNUMBR_4;
    rt::String<7> ACTNUMBR_5;
    rt::String<7> ACTNUMBR_6;
    rt::String<7> ACTNUMBR_7;
    rt::String<7> ACTNUMBR_8;
    rt::String<7> ACTNUMBR_9;
    rt::String<7> ACTNUMBR_10;
    rt::String<51> ACTDESCR;
    std::int16_t ACCTTYPE = 0;
    std::int16_t ACTIVE = 0;
    // A pointer to a constant key, null until it is set. Code that reads through this table by key
    // must have it set first, and cannot change the key through it.
    const rt::Key* GL00100K1 = nullptr;
    GpGL00100();
};
// One object for the whole thread, so all code on that thread shares a single record. A nested
// read of the same table replaces the fields its caller was still using; copy what is needed
// first, or take a snapshot and restore it.
extern thread_local GpGL00100 GL00100;

// JRNENTRY ties this record to GL10001, GL20000, IF10001, DTA10100, DTA10200 and AAG10000, which
// declare it with the same 32-bit type, so the number can be copied among them without narrowing.
class GpGL10000 : public GpTable {
  public:
    rt::String<15> BACHNUMB;
    rt::String<15> BCHSOURC;
    std::int32_t JRNENTRY = 0;
    rt::String<11> SOURCDOC;
    rt::String<31> REFRENCE;
    rt::DateTime TRXDATE{};
    rt::String<15> LASTUSER;
    std::int16_t PRNTSTUS = 0;
    rt::String<15> CURNCYID;
    std::int16_t CURRNIDX = 0;
    std::int16_t Ledger_ID = 0;
    rt::DateTime RVRSNGDT{};
    std::int16_t PSTGSTUS = 0;
    rt::DateTime LSTDTEDT{};
    // A double, as in GL10001, IF10001 and AAG10001. Whole numbers stay exact up to
    // 9007199254740992, so equal line numbers compare equal; the 32-bit SEQNUMBR of the DTA tables
    // cannot take a value above 2147483647.
    double SQNCLINE = 0;
    std::int16_t SERIES = 0;
    rt::DateTime ORPSTDDT{};
    std::int16_t PERIODID = 0;
    std::int16_t OPENYEAR = 0;
    rt::DateTime EXCHDATE{};
    rt::DateTime TIME1{};
    rt::DateTime DOCDATE{};
    rt::DateTime TAX_DATE{};
    rt::DateTime DEX_ROW_TS{};
    std::int32_t GLHDRVAL = 0;
    std::int32_t GLHDRMSG = 0;
    std::int32_t GLHDRMS2 = 0;
    const rt::Key* GL10000K1 = nullptr;
    GpGL10000();
};
extern thread_local GpGL10000 GL10000;

// Rows repeat BACHNUMB and JRNENTRY from GL10000, and SQNCLINE tells the lines of one entry apart.
// The account is given by ACTINDX alone; its text has to be looked up in GL00100.
class GpGL10001 : public GpTable {
  public:
    rt::String<15> BACHNUMB;
    std::int32_t JRNENTRY = 0;
    double SQNCLINE = 0;
    std::int32_t ACTINDX = 0;
    // Amounts are binary doubles, and 0.1 + 0.2 does not compare equal to 0.3, so totals need
    // rounding before a test for equality. Credit is declared ahead of debit here and after it in
    // IF10001: assign by name, never by position.
    double CRDTAMNT = 0;
    double DEBITAMT = 0;
    rt::String<31> DSCRIPTN;
    rt::String<5> INTERID;
    std::int16_t CURRNIDX = 0;
    std::int16_t ACCTTYPE = 0;
    std::int16_t DECPLACS = 0;
    rt::String<21> ORCTRNUM;
    rt::String<21> ORDOCNUM;
    rt::String<31> ORMSTRID;
    rt::String<65> ORMSTRNM;
    rt::String<31> ORTRXDESC;
    rt::DateTime EXCHDATE{};
    rt::DateTime TIME1{};
    double ORDBTAMT = 0;
    double ORCRDAMT = 0;
    std::int16_t LNESTAT = 0;
    rt::DateTime DEX_ROW_TS{};
    std::int32_t GLLINMSG = 0;
    std::int32_t GLLINMS2 = 0;
    std::int32_t GLLINVAL = 0;
    const rt::Key* GL10001K1 = nullptr;
    GpGL10001();
};
extern thread_local GpGL10001 GL10001;

// Carries only JRNENTRY and OPENYEAR besides the identity. That is enough to look for a journal
// number within a year, but a record read here says nothing about amounts or accounts.
class GpGL20000 : public GpTable {
  public:
    std::int32_t JRNENTRY = 0;
    std::int16_t OPENYEAR = 0;
    const rt::Key* GL20000K1 = nullptr;
    GpGL20000();
};
extern thread_local GpGL20000 GL20000;

// NJRNLENT has the same 32-bit width as JRNENTRY, so a value passes between the two unchanged,
// while UNIQKEY is only 16 bits wide.
class GpGL40000 : public GpTable {
  public:
    std::int16_t UNIQKEY = 0;
    std::int32_t NJRNLENT = 0;
    const rt::Key* GL40000K1 = nullptr;
    GpGL40000();
};
extern thread_local GpGL40000 GL40000;

// BCHSOURC and BACHNUMB have the same sizes in GL10000 and PM10000, so a batch can be matched on
// the pair without cutting either text. BACHNUMB alone does not say which source a batch belongs
// to.
class GpSY00500 : public GpTable {
  public:
    rt::String<15> BCHSOURC;
    rt::String<15> BACHNUMB;
    std::int16_t SERIES = 0;
    rt::String<15> CHEKBKID;
    double BCHTOTAL = 0;
    std::int32_t NUMOFTRX = 0;
    rt::String<15> USERID;
    rt::DateTime GLPOSTDT{};
    std::int16_t BACHFREQ = 0;
    rt::DateTime RCLPSTDT{};
    rt::String<61> BCHCOMNT;
    std::int16_t BRKDNALL = 0;
    rt::DateTime BACHDATE{};
    rt::DateTime MODIFDT{};
    rt::DateTime CREATDDT{};
    std::int32_t CNTRLTRX = 0;
    double CNTRLTOT = 0;
    rt::DateTime APPRVLDT{};
    rt::DateTime COMPUTER_CHECK_DOC_DATE{};
    rt::DateTime TIME1{};
    std::int16_t ORIGIN = 0;
    std::int16_t EFTFILEFORMAT = 0;
    std::int16_t WORKFLOW_STATUS = 0;
    std::int32_t BCHEMSG1 = 0;
    std::int32_t BCHEMSG2 = 0;
    const rt::Key* SY00500K1 = nullptr;
    GpSY00500();
};
extern thread_local GpSY00500 SY00500;

// JRNENTRY, SQNCLINE and ACTINDX have the types they have in GL10001, so a row here can be matched
// to a ledger line, to which it adds CUSTVNDR and TERCTYPE.
class GpIF10001 : public GpTable {
  public:
    std::int32_t JRNENTRY = 0;
    double SQNCLINE = 0;
    std::int32_t ACTINDX = 0;
    rt::String<15> CUSTVNDR;
    std::int16_t TERCTYPE = 0;
    // One unsigned byte here, while AAG20001 declares a POSTED of 16 bits; the two are not
    // interchangeable where a column's width matters.
    std::uint8_t POSTED = 0;
    rt::DateTime TRXDATE{};
    double DEBITAMT = 0;
    double CRDTAMNT = 0;
    std::int16_t YEAR1 = 0;
    const rt::Key* IF10001K1 = nullptr;
    GpIF10001();
};
extern thread_local GpIF10001 IF10001;

class GpDTA10100 : public GpTable {
  public:
    std::int16_t DTASERIES = 0;
    rt::String<25> DTAREF;
    std::int32_t ACTINDX = 0;
    std::int32_t SEQNUMBR = 0;
    rt::String<15> GROUPID;
    rt::String<25> DTA_GL_REFERENCE;
    rt::String<21> DOCNUMBR;
    std::int16_t RMDTYPAL = 0;
    double GROUPAMT = 0;
    std::int32_t JRNENTRY = 0;
    rt::DateTime TRXDATE{};
    std::int16_t PSTGSTUS = 0;
    const rt::Key* DTA10100K1 = nullptr;
    GpDTA10100();
};
extern thread_local GpDTA10100 DTA10100;

// Repeats DTASERIES, DTAREF, ACTINDX, SEQNUMBR and GROUPID from DTA10100 with the same types, so
// rows of the two tables can be matched on those five. CODEID and CODEAMT then give the detail
// below the GROUPAMT of the other table. A change to the type of a shared column has to be made in
// both.
class GpDTA10200 : public GpTable {
  public:
    std::int16_t DTASERIES = 0;
    rt::String<25> DTAREF;
    std::int32_t ACTINDX = 0;
    std::int32_t SEQNUMBR = 0;
    rt::String<15> GROUPID;
    rt::String<15> CODEID;
    rt::String<21> DOCNUMBR;
    std::int16_t RMDTYPAL = 0;
    rt::String<51> POSTDESC;
    double DTAQNTY = 0;
    double CODEAMT = 0;
    std::int32_t JRNENTRY = 0;
    rt::DateTime TRXDATE{};
    const rt::Key* DTA10200K1 = nullptr;
    GpDTA10200();
};
extern thread_local GpDTA10200 DTA10200;

class GpPM00100 : public GpTable {
  public:
    rt::String<11> VNDCLSID;
    rt::String<31> VNDCLDSC;
    const rt::Key* PM00100K1 = nullptr;
    GpPM00100();
};
extern thread_local GpPM00100 PM00100;

// VNDCLSID leads to PM00100, and VENDORID with VADDCDPR has the sizes of VENDORID with ADRSCODE in
// PM00300. The address column therefore changes its name between the two tables.
class GpPM00200 : public GpTable {
  public:
    rt::String<15> VENDORID;
    rt::String<65> VENDNAME;
    rt::String<15> VADDCDPR;
    rt::String<21> PYMTRMID;
    rt::String<15> TAXSCHID;
    rt::String<11> VNDCLSID;
    const rt::Key* PM00200K1 = nullptr;
    GpPM00200();
};
extern thread_local GpPM00200 PM00200;

class GpPM00300 : public GpTable {
  public:
    rt::String<15> VENDORID;
    rt::String<15> ADRSCODE;
    const rt::Key* PM00300K1 = nullptr;
    GpPM00300();
};
extern thread_local GpPM00300 PM00300;

// CNTRLNUM is as long as the VCHRNMBR of PM10000 and PM10100, and CNTRLTYP also stands in PM10100,
// so a control number should be read together with its type.
class GpPM00400 : public GpTable {
  public:
    rt::String<21> CNTRLNUM;
    std::int16_t CNTRLTYP = 0;
    rt::String<21> DOCNUMBR;
    rt::String<15> VENDORID;
    std::int16_t DOCTYPE = 0;
    rt::String<15> USERID;
    std::int16_t DCSTATUS = 0;
    rt::String<13> TRXSORCE;
    rt::String<15> CHEKBKID;
    rt::DateTime DUEDATE{};
    rt::DateTime DISCDATE{};
    rt::String<15> BCHSOURC;
    rt::DateTime DOCDATE{};
    const rt::Key* PM00400K1 = nullptr;
    GpPM00400();
};
extern thread_local GpPM00400 PM00400;

class GpPM10000 : public GpTable {
  public:
    // Shorter than VCHRNMBR further down, 17 against 21, so a longer number that fits there may
    // not fit here. Bit_PM10000 carries this column and PM10100 carries VCHRNMBR, so which one to
    // match on depends on the other table.
    rt::String<17> VCHNUMWK;
    rt::String<15> VENDORID;
    rt::String<21> DOCNUMBR;
    std::int16_t DOCTYPE = 0;
    double DOCAMNT = 0;
    rt::String<15> BACHNUMB;
    rt::String<15> BCHSOURC;
    rt::String<31> TRXDSCRN;
    rt::DateTime DOCDATE{};
    rt::String<11> SOURCDOC;
    rt::DateTime PSTGDATE{};
    rt::String<15> VADDCDPR;
    rt::String<21> PYMTRMID;
    rt::String<15> TAXSCHID;
    rt::DateTime DUEDATE{};
    rt::DateTime DISCDATE{};
    double PRCHAMNT = 0;
    double CHRGAMNT = 0;
    rt::DateTime CAMTDATE{};
    rt::DateTime CHEKDATE{};
    rt::DateTime CRCARDDT{};
    rt::String<15> CURNCYID;
    double TRDISAMT = 0;
    double CURTRXAM = 0;
    std::uint8_t TXENGCLD = 0;
    std::int32_t PMWRKMSG = 0;
    std::int32_t PMDSTMSG = 0;
    std::int16_t PSTGSTUS = 0;
    rt::String<21> VCHRNMBR;
    rt::DateTime MODIFDT{};
    rt::DateTime POSTEDDT{};
    rt::String<15> PCHSCHID;
    rt::String<15> FRTSCHID;
    rt::String<15> MSCSCHID;
    std::int32_t PMICMSGS = 0;
    rt::DateTime TAX_DATE{};
    rt::DateTime PRCHDATE{};
    std::int32_t PMWRKMS2 = 0;
    const rt::Key* PM10000K1 = nullptr;
    GpPM10000();
};
extern thread_local GpPM10000 PM10000;

// The account number is called DSTINDX here, not ACTINDX, though it is 32 bits wide as well.
// VCHRNMBR leads back to PM10000 and DSTSQNUM tells the rows of one voucher apart.
class GpPM10100 : public GpTable {
  public:
    rt::String<21> VCHRNMBR;
    std::int32_t DSTSQNUM = 0;
    std::int16_t CNTRLTYP = 0;
    rt::String<15> VENDORID;
    std::int32_t DSTINDX = 0;
    double DEBITAMT = 0;
    double CRDTAMNT = 0;
    // The ORCRDAMT and ORDBTAMT pair is declared credit first, the reverse of the DEBITAMT and
    // CRDTAMNT pair above it, so copying by position would swap the sides.
    double ORCRDAMT = 0;
    double ORDBTAMT = 0;
    std::int16_t DISTTYPE = 0;
    std::uint8_t CHANGED = 0;
    rt::String<15> USERID;
    std::int16_t PSTGSTUS = 0;
    rt::String<13> TRXSORCE;
    rt::DateTime PSTGDATE{};
    rt::String<5> INTERID;
    rt::String<15> CURNCYID;
    std::int16_t CURRNIDX = 0;
    rt::String<31> DISTREF;
    double XCHGRATE = 0;
    rt::DateTime EXCHDATE{};
    rt::DateTime TIME1{};
    std::int16_t DECPLACS = 0;
    rt::DateTime EXPNDATE{};
    rt::String<15> ICCURRID;
    std::int16_t ICCURRIX = 0;
    const rt::Key* PM10100K1 = nullptr;
    GpPM10100();
};
extern thread_local GpPM10100 PM10100;

class GpPM40100 : public GpTable {
  public:
    std::int16_t UNIQKEY = 0;
    rt::String<15> PCHSCHID;
    const rt::Key* PM40100K1 = nullptr;
    GpPM40100();
};
extern thread_local GpPM40100 PM40100;

// Lives in the system database, where CMPANYID says whose row it is. A lookup by aaTableID alone
// could meet another company's row, so both belong in the condition.
class GpAAG00102 : public GpTable {
  public:
    std::int16_t aaTableID = 0;
    std::int16_t CMPANYID = 0;
    std::int32_t aaRowID = 0;
    const rt::Key* AAG00102K1 = nullptr;
    GpAAG00102();
};
extern thread_local GpAAG00102 AAG00102;

// The one table here that holds both CMPANYID and INTERID. It is the bridge from the short company
// code in GL10001, PM10100, AAG10001 and AAG20001 to the number that AAG00102 needs.
class GpSY01500 : public GpTable {
  public:
    std::int16_t CMPANYID = 0;
    rt::String<65> CMPNYNAM;
    rt::String<5> INTERID;
    const rt::Key* SY01500K1 = nullptr;
    GpSY01500();
};
extern thread_local GpSY01500 SY01500;

// First step from an account to its dimensions: ACTINDX gives aaAcctClassID, which AAG00201 names
// and AAG00202 turns into aaTrxDimID values. There is no key pointer here, so a reader has to
// select its rows by other means.
class GpAAG00200 : public GpTable {
  public:
    std::int32_t ACTINDX = 0;
    std::int32_t aaAcctClassID = 0;
    GpAAG00200();
};
extern thread_local GpAAG00200 AAG00200;

class GpAAG00201 : public GpTable {
  public:
    std::int32_t aaAcctClassID = 0;
    rt::String<31> aaAcctClass;
    GpAAG00201();
};
extern thread_local GpAAG00201 AAG00201;

class GpAAG00202 : public GpTable {
  public:
    std::int32_t aaAcctClassID = 0;
    std::int32_t aaTrxDimID = 0;
    GpAAG00202();
};
extern thread_local GpAAG00202 AAG00202;

class GpAAG00400 : public GpTable {
  public:
    std::int32_t aaTrxDimID = 0;
    rt::String<31> aaTrxDim;
    rt::String<51> aaTrxDimDescr;
    rt::String<51> aaTrxDimDescr2;
    std::int32_t aaOrder = 0;
    GpAAG00400();
};
extern thread_local GpAAG00400 AAG00400;

// A code belongs to a dimension, so aaTrxDimID and aaTrxDimCodeID go together. AAG10003 and
// AAG20003 spell their code column aaTrxCodeID, and a search for one spelling misses the other.
class GpAAG00401 : public GpTable {
  public:
    std::int32_t aaTrxDimID = 0;
    std::int32_t aaTrxDimCodeID = 0;
    rt::String<31> aaTrxDimCode;
    GpAAG00401();
};
extern thread_local GpAAG00401 AAG00401;

class GpAAG00405 : public GpTable {
  public:
    std::int32_t aaTrxDimID = 0;
    std::int32_t aaRelTrxDimID = 0;
    std::int16_t aaTrxDimRelType = 0;
    GpAAG00405();
};
extern thread_local GpAAG00405 AAG00405;

// Relates one code to another, where AAG00405 relates whole dimensions. Both sides need dimension
// and code, which makes four numbers to match.
class GpAAG00406 : public GpTable {
  public:
    std::int32_t aaTrxDimID = 0;
    std::int32_t aaTrxDimCodeID = 0;
    std::int32_t aaRelTrxDimID = 0;
    std::int32_t aaRelTrxDimCodeID = 0;
    GpAAG00406();
};
extern thread_local GpAAG00406 AAG00406;

// Top of a four-level chain: aaGLWorkHdrID repeats in AAG10001, AAG10002 and AAG10003, and each
// level adds one more id. JRNENTRY stands only here, so the lower levels reach the journal entry
// through the header id.
class GpAAG10000 : public GpTable {
  public:
    std::int32_t aaGLWorkHdrID = 0;
    std::int32_t JRNENTRY = 0;
    double RCTRXSEQ = 0;
    rt::DateTime GLPOSTDT{};
    std::int16_t aaTRXType = 0;
    std::int32_t aaHdrErrors = 0;
    GpAAG10000();
};
extern thread_local GpAAG10000 AAG10000;

class GpAAG10001 : public GpTable {
  public:
    std::int32_t aaGLWorkHdrID = 0;
    std::int32_t aaGLWorkDistID = 0;
    rt::String<5> INTERID;
    rt::String<5> CORRESPONDINGUNIT;
    std::int32_t ACTINDX = 0;
    std::int16_t ACCTTYPE = 0;
    std::int16_t aaBrowseType = 0;
    std::int16_t DECPLACS = 0;
    std::int16_t FXDORVAR = 0;
    // The four amounts alternate between the two debit columns and the two credit columns; the
    // same order is used in AAG10002, AAG20001 and AAG20002.
    double DEBITAMT = 0, ORDBTAMT = 0, CRDTAMNT = 0, ORCRDAMT = 0;
    rt::String<15> CURNCYID;
    std::int16_t CURRNIDX = 0;
    rt::String<15> RATETPID, EXGTBLID;
    double XCHGRATE = 0, DENXRATE = 0;
    rt::DateTime EXCHDATE{}, TIME1{};
    std::int16_t RTCLCMTD = 0, MCTRXSTT = 0;
    double SQNCLINE = 0;
    std::int32_t aaCustID = 0, aaVendID = 0, aaSiteID = 0, aaItemID = 0;
    std::int16_t aaCopyStatus = 0;
    std::int16_t aaWinWasOpen = 0;
    std::int16_t aaOffsetAcct = 0;
    rt::DateTime aaChangeDate{}, aaChangeTime{};
    std::int32_t aaDistErrors = 0;
    GpAAG10001();
};
extern thread_local GpAAG10001 AAG10001;

class GpAAG10002 : public GpTable {
  public:
    std::int32_t aaGLWorkHdrID = 0;
    std::int32_t aaGLWorkDistID = 0;
    std::int32_t aaGLWorkAssignID = 0;
    double DEBITAMT = 0, ORDBTAMT = 0, CRDTAMNT = 0, ORCRDAMT = 0;
    // An integer, so a percentage with decimals loses them when assigned directly: 33.33 becomes
    // 33.
    std::int32_t aaAssignedPercent = 0;
    rt::String<31> DISTREF;
    double NOTEINDX = 0;
    std::int32_t aaAssignErrors = 0;
    GpAAG10002();
};
extern thread_local GpAAG10002 AAG10002;

class GpAAG10003 : public GpTable {
  public:
    std::int32_t aaGLWorkHdrID = 0;
    std::int32_t aaGLWorkDistID = 0;
    std::int32_t aaGLWorkAssignID = 0;
    std::int32_t aaTrxDimID = 0;
    std::int32_t aaTrxCodeID = 0;
    std::int32_t aaCodeErrors = 0;  // the ledger's 4-byte error mask
    GpAAG10003();
};
extern thread_local GpAAG10003 AAG10003;

// Top of the second chain, built like the AAG10000 one but on aaSubLedgerHdrID. It has no
// JRNENTRY; SERIES, DOCTYPE, DOCNUMBR and MASTER_ID describe the document instead.
class GpAAG20000 : public GpTable {
  public:
    std::int32_t aaSubLedgerHdrID = 0;
    std::int16_t SERIES = 0;
    std::int16_t DOCTYPE = 0;
    rt::String<21> DOCNUMBR;
    rt::String<31> MASTER_ID;
    std::int16_t PYRNTYPE = 0;
    std::int32_t aaHdrErrors = 0;  // the ledger's 4-byte error mask
    GpAAG20000();
};
extern thread_local GpAAG20000 AAG20000;

class GpAAG20001 : public GpTable {
  public:
    std::int32_t aaSubLedgerHdrID = 0;
    std::int32_t aaSubLedgerDistID = 0;
    rt::String<5> INTERID;
    rt::String<5> CORRESPONDINGUNIT;
    std::int32_t ACTINDX = 0;
    std::int16_t DISTTYPE = 0;
    std::int16_t ACCTTYPE = 0;
    std::int16_t aaBrowseType = 0;
    std::int16_t DECPLACS = 0;
    double DEBITAMT = 0, ORDBTAMT = 0, CRDTAMNT = 0, ORCRDAMT = 0;
    rt::String<15> CURNCYID;
    std::int16_t CURRNIDX = 0;
    rt::String<15> RATETPID, EXGTBLID;
    double XCHGRATE = 0, DENXRATE = 0;
    rt::DateTime EXCHDATE{}, TIME1{};
    std::int16_t RTCLCMTD = 0, MCTRXSTT = 0;
    // Numbers the row with a 32-bit integer where AAG10001 uses the double SQNCLINE. GLPOSTDT
    // below also sits at this level, while the other chain keeps it in its header.
    std::int32_t SEQNUMBR = 0;
    rt::DateTime GLPOSTDT{};
    std::int32_t aaCustID = 0, aaVendID = 0, aaSiteID = 0, aaItemID = 0;
    rt::String<15> EMPLOYID;
    std::int16_t aaCopyStatus = 0;
    std::int16_t aaWinWasOpen = 0;
    std::int16_t POSTED = 0, HISTORY = 0;
    std::int32_t aaDistErrors = 0;
    rt::String<21> APTVCHNM;
    std::int16_t APTODCTY = 0;
    std::int32_t aaFutureDist = 0;
    std::int16_t aaOffsetAcct = 0;
    rt::String<31> ITEMNMBR;
    rt::String<11> TRXLOCTN;
    rt::String<21> BINNMBR;
    rt::String<11> TRNSTLOC;
    double TRXQTY = 0;
    std::int16_t PYRLRTYP = 0;
    std::int32_t TRXNUMBER = 0;
    rt::DateTime aaChangeDate{}, aaChangeTime{};
    const rt::Key* AAG20001K1 = nullptr;  // header, distribution
    GpAAG20001();
};
extern thread_local GpAAG20001 AAG20001;

class GpAAG20002 : public GpTable {
  public:
    std::int32_t aaSubLedgerHdrID = 0;
    std::int32_t aaSubLedgerDistID = 0;
    std::int32_t aaSubLedgerAssignID = 0;
    double DEBITAMT = 0, ORDBTAMT = 0, CRDTAMNT = 0, ORCRDAMT = 0;
    std::int32_t aaAssignedPercent = 0;
    rt::String<31> DISTREF;
    double NOTEINDX = 0;
    std::int32_t aaAssignErrors = 0;
    const rt::Key* AAG20002K1 = nullptr;  // header, distribution, assignment
    GpAAG20002();
};
extern thread_local GpAAG20002 AAG20002;

class GpAAG20003 : public GpTable {
  public:
    std::int32_t aaSubLedgerHdrID = 0;
    std::int32_t aaSubLedgerDistID = 0;
    std::int32_t aaSubLedgerAssignID = 0;
    std::int32_t aaTrxDimID = 0;
    std::int32_t aaTrxCodeID = 0;
    std::int32_t aaCodeErrors = 0;  // the ledger's 4-byte error mask
    GpAAG20003();
};
extern thread_local GpAAG20003 AAG20003;

// Holds a long text beside VCHNUMWK, the short voucher column of PM10000, by which the two can be
// matched. The object is spelled Bit_PM10000, with an underscore the type does not have.
class GpBitPM10000 : public GpTable {
  public:
    rt::String<255> BIT_DESCRIPCIONLARGA;
    rt::String<17> VCHNUMWK;
    GpBitPM10000();
};
extern thread_local GpBitPM10000 Bit_PM10000;

class GpPA01201 : public GpTable {
  public:
    rt::String<15> PAPROJNUMBER;
    rt::String<31> PAprojname;
    rt::String<15> PASTAT;
    const rt::Key* PA01201K1 = nullptr;
    GpPA01201();
};
extern thread_local GpPA01201 PA01201;

// Every declaration of the thread, in the order above (the stand-in ledger makes them).
std::vector<GpTable*> all_gp_tables();

}  // namespace gp
