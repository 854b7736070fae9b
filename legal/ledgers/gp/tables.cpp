#include "legal/ledgers/gp/tables.h"

#include "legal/tosk.h"

namespace gp {

GpTable::GpTable(const char* name, bool system_db, bool options)
    : rt::OutsideTable(std::string("dbo.") + name) {
    report_failures_to_caller();
    link([system_db] { return system_db ? TOSK::MOD.CONDYN.str() : TOSK::MOD.CONGP.str(); },
         [options] { return options ? TOSK::MOD.OPCIONESGP.str() : std::string(); });
}

GpGL00100::GpGL00100() : GpTable("GL00100", false, true) {
    bind("ACTINDX", ACTINDX);
    bind("ACTNUMBR_1", ACTNUMBR_1);
    bind("ACTNUMBR_2", ACTNUMBR_2);
    bind("ACTNUMBR_3", ACTNUMBR_3);
    bind("ACTNUMBR_4", ACTNUMBR_4);
    bind("ACTNUMBR_5", ACTNUMBR_5);
    bind("ACTNUMBR_6", ACTNUMBR_6);
    bind("ACTNUMBR_7", ACTNUMBR_7);
    bind("ACTNUMBR_8", ACTNUMBR_8);
    bind("ACTNUMBR_9", ACTNUMBR_9);
    bind("ACTNUMBR_10", ACTNUMBR_10);
    bind("ACTDESCR", ACTDESCR);
    bind("ACCTTYPE", ACCTTYPE);
    bind("ACTIVE", ACTIVE);
    finish();
    GL00100K1 = add_key("GL00100K1", {"ACTINDX"}, false);
}
thread_local GpGL00100 GL00100;

GpGL10000::GpGL10000() : GpTable("GL10000", false, true) {
    bind("BACHNUMB", BACHNUMB);
    bind("BCHSOURC", BCHSOURC);
    bind("JRNENTRY", JRNENTRY);
    bind("SOURCDOC", SOURCDOC);
    bind("REFRENCE", REFRENCE);
    bind("TRXDATE", TRXDATE);
    bind("LASTUSER", LASTUSER);
    bind("PRNTSTUS", PRNTSTUS);
    bind("CURNCYID", CURNCYID);
    bind("CURRNIDX", CURRNIDX);
    bind("LEDGER_ID", Ledger_ID);
    bind("RVRSNGDT", RVRSNGDT);
    bind("PSTGSTUS", PSTGSTUS);
    bind("LSTDTEDT", LSTDTEDT);
    bind("SQNCLINE", SQNCLINE);
    bind("SERIES", SERIES);
    bind("ORPSTDDT", ORPSTDDT);
    bind("PERIODID", PERIODID);
    bind("OPENYEAR", OPENYEAR);
    bind("EXCHDATE", EXCHDATE);
    bind("TIME1", TIME1);
    bind("DOCDATE", DOCDATE);
    bind("TAX_DATE", TAX_DATE);
    bind("DEX_ROW_TS", DEX_ROW_TS);
    bind("GLHDRVAL", GLHDRVAL);
    bind("GLHDRMSG", GLHDRMSG);
    bind("GLHDRMS2", GLHDRMS2);
    finish();
    GL10000K1 = add_key("GL10000K1", {"JRNENTRY"}, false);
}
thread_local GpGL10000 GL10000;

GpGL10001::GpGL10001() : GpTable("GL10001", false, true) {
    bind("BACHNUMB", BACHNUMB);
    bind("JRNENTRY", JRNENTRY);
    bind("SQNCLINE", SQNCLINE);
    bind("ACTINDX", ACTINDX);
    bind("CRDTAMNT", CRDTAMNT);
    bind("DEBITAMT", DEBITAMT);
    bind("DSCRIPTN", DSCRIPTN);
    bind("INTERID", INTERID);
    bind("CURRNIDX", CURRNIDX);
    bind("ACCTTYPE", ACCTTYPE);
    bind("DECPLACS", DECPLACS);
    bind("ORCTRNUM", ORCTRNUM);
    bind("ORDOCNUM", ORDOCNUM);
    bind("ORMSTRID", ORMSTRID);
    bind("ORMSTRNM", ORMSTRNM);
    bind("ORTRXDESC", ORTRXDESC);
    bind("EXCHDATE", EXCHDATE);
    bind("TIME1", TIME1);
    bind("ORDBTAMT", ORDBTAMT);
    bind("ORCRDAMT", ORCRDAMT);
    bind("LNESTAT", LNESTAT);
    bind("DEX_ROW_TS", DEX_ROW_TS);
    bind("GLLINMSG", GLLINMSG);
    bind("GLLINMS2", GLLINMS2);
    bind("GLLINVAL", GLLINVAL);
    finish();
    GL10001K1 = add_key("GL10001K1", {"JRNENTRY", "SQNCLINE"}, false);
}
thread_local GpGL10001 GL10001;

GpGL20000::GpGL20000() : GpTable("GL20000", false, true) {
    bind("JRNENTRY", JRNENTRY);
    bind("OPENYEAR", OPENYEAR);
    finish();
    GL20000K1 = add_key("GL20000K1", {"JRNENTRY"}, false);
}
thread_local GpGL20000 GL20000;

GpGL40000::GpGL40000() : GpTable("GL40000", false, true) {
    bind("UNIQKEY", UNIQKEY);
    bind("NJRNLENT", NJRNLENT);
    finish();
    GL40000K1 = add_key("GL40000K1", {"UNIQKEY"}, true);
}
thread_local GpGL40000 GL40000;

GpSY00500::GpSY00500() : GpTable("SY00500", false, true) {
    bind("BCHSOURC", BCHSOURC);
    bind("BACHNUMB", BACHNUMB);
    bind("SERIES", SERIES);
    bind("CHEKBKID", CHEKBKID);
    bind("BCHTOTAL", BCHTOTAL);
    bind("NUMOFTRX", NUMOFTRX);
    bind("USERID", USERID);
    bind("GLPOSTDT", GLPOSTDT);
    bind("BACHFREQ", BACHFREQ);
    bind("RCLPSTDT", RCLPSTDT);
    bind("BCHCOMNT", BCHCOMNT);
    bind("BRKDNALL", BRKDNALL);
    bind("BACHDATE", BACHDATE);
    bind("MODIFDT", MODIFDT);
    bind("CREATDDT", CREATDDT);
    bind("CNTRLTRX", CNTRLTRX);
    bind("CNTRLTOT", CNTRLTOT);
    bind("APPRVLDT", APPRVLDT);
    bind("COMPUTER_CHECK_DOC_DATE", COMPUTER_CHECK_DOC_DATE);
    bind("TIME1", TIME1);
    bind("ORIGIN", ORIGIN);
    bind("EFTFILEFORMAT", EFTFILEFORMAT);
    bind("WORKFLOW_STATUS", WORKFLOW_STATUS);
    bind("BCHEMSG1", BCHEMSG1);
    bind("BCHEMSG2", BCHEMSG2);
    finish();
    SY00500K1 = add_key("SY00500K1", {"BCHSOURC", "BACHNUMB"}, false);
}
thread_local GpSY00500 SY00500;

GpIF10001::GpIF10001() : GpTable("IF10001", false, true) {
    bind("JRNENTRY", JRNENTRY);
    bind("SQNCLINE", SQNCLINE);
    bind("ACTINDX", ACTINDX);
    bind("CUSTVNDR", CUSTVNDR);
    bind("TERCTYPE", TERCTYPE);
    bind("POSTED", POSTED);
    bind("TRXDATE", TRXDATE);
    bind("DEBITAMT", DEBITAMT);
    bind("CRDTAMNT", CRDTAMNT);
    bind("YEAR1", YEAR1);
    finish();
    IF10001K1 = add_key("IF10001K1", {"JRNENTRY", "SQNCLINE"}, false);
}
thread_local GpIF10001 IF10001;

GpDTA10100::GpDTA10100() : GpTable("DTA10100", false, true) {
    bind("DTASERIES", DTASERIES);
    bind("DTAREF", DTAREF);
    bind("ACTINDX", ACTINDX);
    bind("SEQNUMBR", SEQNUMBR);
    bind("GROUPID", GROUPID);
    bind("DTA_GL_REFERENCE", DTA_GL_REFERENCE);
    bind("DOCNUMBR", DOCNUMBR);
    bind("RMDTYPAL", RMDTYPAL);
    bind("GROUPAMT", GROUPAMT);
    bind("JRNENTRY", JRNENTRY);
    bind("TRXDATE", TRXDATE);
    bind("PSTGSTUS", PSTGSTUS);
    finish();
    DTA10100K1 = add_key("DTA10100K1", {"DTASERIES", "DTAREF"}, false);
}
thread_local GpDTA10100 DTA10100;

GpDTA10200::GpDTA10200() : GpTable("DTA10200", false, true) {
    bind("DTASERIES", DTASERIES);
    bind("DTAREF", DTAREF);
    bind("ACTINDX", ACTINDX);
    bind("SEQNUMBR", SEQNUMBR);
    bind("GROUPID", GROUPID);
    bind("CODEID", CODEID);
    bind("DOCNUMBR", DOCNUMBR);
    bind("RMDTYPAL", RMDTYPAL);
    bind("POSTDESC", POSTDESC);
    bind("DTAQNTY", DTAQNTY);
    bind("CODEAMT", CODEAMT);
    bind("JRNENTRY", JRNENTRY);
    bind("TRXDATE", TRXDATE);
    finish();
    DTA10200K1 = add_key("DTA10200K1", {"DTASERIES", "DTAREF"}, false);
}
thread_local GpDTA10200 DTA10200;

GpPM00100::GpPM00100() : GpTable("PM00100", false, true) {
    bind("VNDCLSID", VNDCLSID);
    bind("VNDCLDSC", VNDCLDSC);
    finish();
    PM00100K1 = add_key("PM00100K1", {"VNDCLSID"}, false);
}
thread_local GpPM00100 PM00100;

GpPM00200::GpPM00200() : GpTable("PM00200", false, true) {
    bind("VENDORID", VENDORID);
    bind("VENDNAME", VENDNAME);
    bind("VADDCDPR", VADDCDPR);
    bind("PYMTRMID", PYMTRMID);
    bind("TAXSCHID", TAXSCHID);
    bind("VNDCLSID", VNDCLSID);
    finish();
    PM00200K1 = add_key("PM00200K1", {"VENDORID"}, true);
}
thread_local GpPM00200 PM00200;

GpPM00300::GpPM00300() : GpTable("PM00300", false, true) {
    bind("VENDORID", VENDORID);
    bind("ADRSCODE", ADRSCODE);
    finish();
    PM00300K1 = add_key("PM00300K1", {"VENDORID", "ADRSCODE"}, false);
}
thread_local GpPM00300 PM00300;

GpPM00400::GpPM00400() : GpTable("PM00400", false, true) {
    bind("CNTRLNUM", CNTRLNUM);
    bind("CNTRLTYP", CNTRLTYP);
    bind("DOCNUMBR", DOCNUMBR);
    bind("VENDORID", VENDORID);
    bind("DOCTYPE", DOCTYPE);
    bind("USERID", USERID);
    bind("DCSTATUS", DCSTATUS);
    bind("TRXSORCE", TRXSORCE);
    bind("CHEKBKID", CHEKBKID);
    bind("DUEDATE", DUEDATE);
    bind("DISCDATE", DISCDATE);
    bind("BCHSOURC", BCHSOURC);
    bind("DOCDATE", DOCDATE);
    finish();
    PM00400K1 = add_key("PM00400K1", {"CNTRLNUM", "CNTRLTYP"}, false);
}
thread_local GpPM00400 PM00400;

GpPM10000::GpPM10000() : GpTable("PM10000", false, true) {
    bind("VCHNUMWK", VCHNUMWK);
    bind("VENDORID", VENDORID);
    bind("DOCNUMBR", DOCNUMBR);
    bind("DOCTYPE", DOCTYPE);
    bind("DOCAMNT", DOCAMNT);
    bind("BACHNUMB", BACHNUMB);
    bind("BCHSOURC", BCHSOURC);
    bind("TRXDSCRN", TRXDSCRN);
    bind("DOCDATE", DOCDATE);
    bind("SOURCDOC", SOURCDOC);
    bind("PSTGDATE", PSTGDATE);
    bind("VADDCDPR", VADDCDPR);
    bind("PYMTRMID", PYMTRMID);
    bind("TAXSCHID", TAXSCHID);
    bind("DUEDATE", DUEDATE);
    bind("DISCDATE", DISCDATE);
    bind("PRCHAMNT", PRCHAMNT);
    bind("CHRGAMNT", CHRGAMNT);
    bind("CAMTDATE", CAMTDATE);
    bind("CHEKDATE", CHEKDATE);
    bind("CRCARDDT", CRCARDDT);
    bind("CURNCYID", CURNCYID);
    bind("TRDISAMT", TRDISAMT);
    bind("CURTRXAM", CURTRXAM);
    bind("TXENGCLD", TXENGCLD);
    bind("PMWRKMSG", PMWRKMSG);
    bind("PMDSTMSG", PMDSTMSG);
    bind("PSTGSTUS", PSTGSTUS);
    bind("VCHRNMBR", VCHRNMBR);
    bind("MODIFDT", MODIFDT);
    bind("POSTEDDT", POSTEDDT);
    bind("PCHSCHID", PCHSCHID);
    bind("FRTSCHID", FRTSCHID);
    bind("MSCSCHID", MSCSCHID);
    bind("PMICMSGS", PMICMSGS);
    bind("TAX_DATE", TAX_DATE);
    bind("PRCHDATE", PRCHDATE);
    bind("PMWRKMS2", PMWRKMS2);
    finish();
    PM10000K1 = add_key("PM10000K1", {"VCHNUMWK"}, false);
}
thread_local GpPM10000 PM10000;

GpPM10100::GpPM10100() : GpTable("PM10100", false, true) {
    bind("VCHRNMBR", VCHRNMBR);
    bind("DSTSQNUM", DSTSQNUM);
    bind("CNTRLTYP", CNTRLTYP);
    bind("VENDORID", VENDORID);
    bind("DSTINDX", DSTINDX);
    bind("DEBITAMT", DEBITAMT);
    bind("CRDTAMNT", CRDTAMNT);
    bind("ORCRDAMT", ORCRDAMT);
    bind("ORDBTAMT", ORDBTAMT);
    bind("DISTTYPE", DISTTYPE);
    bind("CHANGED", CHANGED);
    bind("USERID", USERID);
    bind("PSTGSTUS", PSTGSTUS);
    bind("TRXSORCE", TRXSORCE);
    bind("PSTGDATE", PSTGDATE);
    bind("INTERID", INTERID);
    bind("CURNCYID", CURNCYID);
    bind("CURRNIDX", CURRNIDX);
    bind("DISTREF", DISTREF);
    bind("XCHGRATE", XCHGRATE);
    bind("EXCHDATE", EXCHDATE);
    bind("TIME1", TIME1);
    bind("DECPLACS", DECPLACS);
    bind("EXPNDATE", EXPNDATE);
    bind("ICCURRID", ICCURRID);
    bind("ICCURRIX", ICCURRIX);
    finish();
    PM10100K1 = add_key("PM10100K1", {"VCHRNMBR", "DSTSQNUM"}, false);
}
thread_local GpPM10100 PM10100;

GpPM40100::GpPM40100() : GpTable("PM40100", false, true) {
    bind("UNIQKEY", UNIQKEY);
    bind("PCHSCHID", PCHSCHID);
    finish();
    PM40100K1 = add_key("PM40100K1", {"UNIQKEY"}, true);
}
thread_local GpPM40100 PM40100;

GpAAG00102::GpAAG00102() : GpTable("AAG00102", true, true) {
    bind("AATABLEID", aaTableID);
    bind("CMPANYID", CMPANYID);
    bind("AAROWID", aaRowID);
    finish();
    AAG00102K1 = add_key("AAG00102K1", {"AATABLEID", "CMPANYID"}, true);
}
thread_local GpAAG00102 AAG00102;

GpSY01500::GpSY01500() : GpTable("SY01500", true, true) {
    bind("CMPANYID", CMPANYID);
    bind("CMPNYNAM", CMPNYNAM);
    bind("INTERID", INTERID);
    finish();
    SY01500K1 = add_key("SY01500K1", {"CMPANYID"}, true);
}
thread_local GpSY01500 SY01500;

GpAAG00200::GpAAG00200() : GpTable("AAG00200", false, true) {
    bind("ACTINDX", ACTINDX);
    bind("AAACCTCLASSID", aaAcctClassID);
    finish();
}
thread_local GpAAG00200 AAG00200;

GpAAG00201::GpAAG00201() : GpTable("AAG00201", false, false) {
    bind("AAACCTCLASSID", aaAcctClassID);
    bind("AAACCTCLASS", aaAcctClass);
    finish();
}
thread_local GpAAG00201 AAG00201;

GpAAG00202::GpAAG00202() : GpTable("AAG00202", false, false) {
    bind("AAACCTCLASSID", aaAcctClassID);
    bind("AATRXDIMID", aaTrxDimID);
    finish();
}
thread_local GpAAG00202 AAG00202;

GpAAG00400::GpAAG00400() : GpTable("AAG00400", false, true) {
    bind("AATRXDIMID", aaTrxDimID);
    bind("AATRXDIM", aaTrxDim);
    bind("AATRXDIMDESCR", aaTrxDimDescr);
    bind("AATRXDIMDESCR2", aaTrxDimDescr2);
    bind("AAORDER", aaOrder);
    finish();
}
thread_local GpAAG00400 AAG00400;

GpAAG00401::GpAAG00401() : GpTable("AAG00401", false, true) {
    bind("AATRXDIMID", aaTrxDimID);
    bind("AATRXDIMCODEID", aaTrxDimCodeID);
    bind("AATRXDIMCODE", aaTrxDimCode);
    finish();
}
thread_local GpAAG00401 AAG00401;

GpAAG00405::GpAAG00405() : GpTable("AAG00405", false, true) {
    bind("AATRXDIMID", aaTrxDimID);
    bind("AARELTRXDIMID", aaRelTrxDimID);
    bind("AATRXDIMRELTYPE", aaTrxDimRelType);
    finish();
}
thread_local GpAAG00405 AAG00405;

GpAAG00406::GpAAG00406() : GpTable("AAG00406", false, true) {
    bind("AATRXDIMID", aaTrxDimID);
    bind("AATRXDIMCODEID", aaTrxDimCodeID);
    bind("AARELTRXDIMID", aaRelTrxDimID);
    bind("AARELTRXDIMCODEID", aaRelTrxDimCodeID);
    finish();
}
thread_local GpAAG00406 AAG00406;

GpAAG10000::GpAAG10000() : GpTable("AAG10000", false, true) {
    bind("AAGLWORKHDRID", aaGLWorkHdrID);
    bind("JRNENTRY", JRNENTRY);
    bind("RCTRXSEQ", RCTRXSEQ);
    bind("GLPOSTDT", GLPOSTDT);
    bind("AATRXTYPE", aaTRXType);
    bind("AAHDRERRORS", aaHdrErrors);
    finish();
}
thread_local GpAAG10000 AAG10000;

GpAAG10001::GpAAG10001() : GpTable("AAG10001", false, true) {
    bind("AAGLWORKHDRID", aaGLWorkHdrID);
    bind("AAGLWORKDISTID", aaGLWorkDistID);
    bind("INTERID", INTERID);
    bind("CORRESPONDINGUNIT", CORRESPONDINGUNIT);
    bind("ACTINDX", ACTINDX);
    bind("ACCTTYPE", ACCTTYPE);
    bind("AABROWSETYPE", aaBrowseType);
    bind("DECPLACS", DECPLACS);
    bind("FXDORVAR", FXDORVAR);
    bind("DEBITAMT", DEBITAMT);
    bind("ORDBTAMT", ORDBTAMT);
    bind("CRDTAMNT", CRDTAMNT);
    bind("ORCRDAMT", ORCRDAMT);
    bind("CURNCYID", CURNCYID);
    bind("CURRNIDX", CURRNIDX);
    bind("RATETPID", RATETPID);
    bind("EXGTBLID", EXGTBLID);
    bind("XCHGRATE", XCHGRATE);
    bind("DENXRATE", DENXRATE);
    bind("EXCHDATE", EXCHDATE);
    bind("TIME1", TIME1);
    bind("RTCLCMTD", RTCLCMTD);
    bind("MCTRXSTT", MCTRXSTT);
    bind("SQNCLINE", SQNCLINE);
    bind("AACUSTID", aaCustID);
    bind("AAVENDID", aaVendID);
    bind("AASITEID", aaSiteID);
    bind("AAITEMID", aaItemID);
    bind("AACOPYSTATUS", aaCopyStatus);
    bind("AAWINWASOPEN", aaWinWasOpen);
    bind("AAOFFSETACCT", aaOffsetAcct);
    bind("AACHANGEDATE", aaChangeDate);
    bind("AACHANGETIME", aaChangeTime);
    bind("AADISTERRORS", aaDistErrors);
    finish();
}
thread_local GpAAG10001 AAG10001;

GpAAG10002::GpAAG10002() : GpTable("AAG10002", false, true) {
    bind("AAGLWORKHDRID", aaGLWorkHdrID);
    bind("AAGLWORKDISTID", aaGLWorkDistID);
    bind("AAGLWORKASSIGNID", aaGLWorkAssignID);
    bind("DEBITAMT", DEBITAMT);
    bind("ORDBTAMT", ORDBTAMT);
    bind("CRDTAMNT", CRDTAMNT);
    bind("ORCRDAMT", ORCRDAMT);
    bind("AAASSIGNEDPERCENT", aaAssignedPercent);
    bind("DISTREF", DISTREF);
    bind("NOTEINDX", NOTEINDX);
    bind("AAASSIGNERRORS", aaAssignErrors);
    finish();
}
thread_local GpAAG10002 AAG10002;

GpAAG10003::GpAAG10003() : GpTable("AAG10003", false, true) {
    bind("AAGLWORKHDRID", aaGLWorkHdrID);
    bind("AAGLWORKDISTID", aaGLWorkDistID);
    bind("AAGLWORKASSIGNID", aaGLWorkAssignID);
    bind("AATRXDIMID", aaTrxDimID);
    bind("AATRXCODEID", aaTrxCodeID);
    bind("AACODEERRORS", aaCodeErrors);
    finish();
}
thread_local GpAAG10003 AAG10003;

GpAAG20000::GpAAG20000() : GpTable("AAG20000", false, true) {
    bind("AASUBLEDGERHDRID", aaSubLedgerHdrID);
    bind("SERIES", SERIES);
    bind("DOCTYPE", DOCTYPE);
    bind("DOCNUMBR", DOCNUMBR);
    bind("MASTER_ID", MASTER_ID);
    bind("PYRNTYPE", PYRNTYPE);
    bind("AAHDRERRORS", aaHdrErrors);
    finish();
}
thread_local GpAAG20000 AAG20000;

GpAAG20001::GpAAG20001() : GpTable("AAG20001", false, true) {
    bind("AASUBLEDGERHDRID", aaSubLedgerHdrID);
    bind("AASUBLEDGERDISTID", aaSubLedgerDistID);
    bind("INTERID", INTERID);
    bind("CORRESPONDINGUNIT", CORRESPONDINGUNIT);
    bind("ACTINDX", ACTINDX);
    bind("DISTTYPE", DISTTYPE);
    bind("ACCTTYPE", ACCTTYPE);
    bind("AABROWSETYPE", aaBrowseType);
    bind("DECPLACS", DECPLACS);
    bind("DEBITAMT", DEBITAMT);
    bind("ORDBTAMT", ORDBTAMT);
    bind("CRDTAMNT", CRDTAMNT);
    bind("ORCRDAMT", ORCRDAMT);
    bind("CURNCYID", CURNCYID);
    bind("CURRNIDX", CURRNIDX);
    bind("RATETPID", RATETPID);
    bind("EXGTBLID", EXGTBLID);
    bind("XCHGRATE", XCHGRATE);
    bind("EXCHDATE", EXCHDATE);
    bind("TIME1", TIME1);
    bind("RTCLCMTD", RTCLCMTD);
    bind("DENXRATE", DENXRATE);
    bind("MCTRXSTT", MCTRXSTT);
    bind("SEQNUMBR", SEQNUMBR);
    bind("GLPOSTDT", GLPOSTDT);
    bind("AACUSTID", aaCustID);
    bind("AAVENDID", aaVendID);
    bind("AASITEID", aaSiteID);
    bind("AAITEMID", aaItemID);
    bind("EMPLOYID", EMPLOYID);
    bind("AACOPYSTATUS", aaCopyStatus);
    bind("AAWINWASOPEN", aaWinWasOpen);
    bind("POSTED", POSTED);
    bind("HISTORY", HISTORY);
    bind("AADISTERRORS", aaDistErrors);
    bind("APTVCHNM", APTVCHNM);
    bind("APTODCTY", APTODCTY);
    bind("AAFUTUREDIST", aaFutureDist);
    bind("AAOFFSETACCT", aaOffsetAcct);
    bind("ITEMNMBR", ITEMNMBR);
    bind("TRXLOCTN", TRXLOCTN);
    bind("BINNMBR", BINNMBR);
    bind("TRNSTLOC", TRNSTLOC);
    bind("TRXQTY", TRXQTY);
    bind("PYRLRTYP", PYRLRTYP);
    bind("TRXNUMBER", TRXNUMBER);
    bind("AACHANGEDATE", aaChangeDate);
    bind("AACHANGETIME", aaChangeTime);
    finish();
    AAG20001K1 = add_key("AAG20001K1", {"AASUBLEDGERHDRID", "AASUBLEDGERDISTID"}, true);
}
thread_local GpAAG20001 AAG20001;

GpAAG20002::GpAAG20002() : GpTable("AAG20002", false, true) {
    bind("AASUBLEDGERHDRID", aaSubLedgerHdrID);
    bind("AASUBLEDGERDISTID", aaSubLedgerDistID);
    bind("AASUBLEDGERASSIGNID", aaSubLedgerAssignID);
    bind("DEBITAMT", DEBITAMT);
    bind("ORDBTAMT", ORDBTAMT);
    bind("CRDTAMNT", CRDTAMNT);
    bind("ORCRDAMT", ORCRDAMT);
    bind("AAASSIGNEDPERCENT", aaAssignedPercent);
    bind("DISTREF", DISTREF);
    bind("NOTEINDX", NOTEINDX);
    bind("AAASSIGNERRORS", aaAssignErrors);
    finish();
    AAG20002K1 = add_key("AAG20002K1",
                         {"AASUBLEDGERHDRID", "AASUBLEDGERDISTID", "AASUBLEDGERASSIGNID"}, true);
}
thread_local GpAAG20002 AAG20002;

GpAAG20003::GpAAG20003() : GpTable("AAG20003", false, true) {
    bind("AASUBLEDGERHDRID", aaSubLedgerHdrID);
    bind("AASUBLEDGERDISTID", aaSubLedgerDistID);
    bind("AASUBLEDGERASSIGNID", aaSubLedgerAssignID);
    bind("AATRXDIMID", aaTrxDimID);
    bind("AATRXCODEID", aaTrxCodeID);
    bind("AACODEERRORS", aaCodeErrors);
    finish();
}
thread_local GpAAG20003 AAG20003;

GpBitPM10000::GpBitPM10000() : GpTable("Bit_PM10000", false, true) {
    bind("BIT_DESCRIPCIONLARGA", BIT_DESCRIPCIONLARGA);
    bind("VCHNUMWK", VCHNUMWK);
    finish();
}
thread_local GpBitPM10000 Bit_PM10000;

GpPA01201::GpPA01201() : GpTable("PA01201", false, true) {
    bind("PAPROJNUMBER", PAPROJNUMBER);
    bind("PAPROJNAME", PAprojname);
    bind("PASTAT", PASTAT);
    finish();
    PA01201K1 = add_key("PA01201K1", {"PAPROJNUMBER"}, false);
}
thread_local GpPA01201 PA01201;

std::vector<GpTable*> all_gp_tables() {
    return {&GL00100,  &GL10000,  &GL10001,  &GL20000,  &GL40000,  &SY00500,     &IF10001,
            &DTA10100, &DTA10200, &PM00100,  &PM00200,  &PM00300,  &PM00400,     &PM10000,
            &PM10100,  &PM40100,  &AAG00102, &SY01500,  &AAG00200, &AAG00201,    &AAG00202,
            &AAG00400, &AAG00401, &AAG00405, &AAG00406, &AAG10000, &AAG10001,    &AAG10002,
            &AAG10003, &AAG20000, &AAG20001, &AAG20002, &AAG20003, &Bit_PM10000, &PA01201};
}

}  // namespace gp
