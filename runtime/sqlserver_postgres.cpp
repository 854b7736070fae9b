// SQL Server's words on PostgreSQL: the functions the statements use, made in the database
// by its schema, with the meaning they have on SQLite (where the driver registers them as C++
// functions, runtime/sqlserver.cpp). Each one follows its C++ counterpart step by step, so
// that a statement gives the same answer, and fails where it fails, on both engines. Dates are
// stored as "yyyymmdd" texts ("yyyymmdd hh:mm:ss" with a time) on both engines, so the date
// functions read and write that form. A definition may change a body or add an overload, never
// a name, parameter or result type: a database made by an older build is made again in place.
#include <string>
#include <vector>

#include "runtime/postgres.h"

namespace rt {

namespace {

// An operator for texts, made where the schema has none of that shape, and pointed again at
// its function where an older build made it with another one.
std::string text_operator(const char* op, const char* left, const char* right, const char* fn) {
    const std::string args = std::string("(") + left + ", " + right + ")";
    return std::string(
               "DO $$ DECLARE f oid; BEGIN SELECT o.oprcode INTO f FROM pg_operator o JOIN "
               "pg_namespace n ON n.oid = o.oprnamespace WHERE o.oprname = '") +
           op + "' AND o.oprleft = '" + left + "'::regtype AND o.oprright = '" + right +
           "'::regtype AND n.nspname = current_schema(); IF f IS NOT NULL AND f <> '" + fn + args +
           "'::regprocedure THEN DROP OPERATOR " + op + " " + args +
           "; f := NULL; END IF; IF f IS NULL THEN CREATE OPERATOR " + op + " (LEFTARG = " + left +
           ", RIGHTARG = " + right + ", FUNCTION = " + fn + "); END IF; END $$";
}

}  // namespace

std::vector<std::string> postgres_function_definitions() {
    std::vector<std::string> d = {
        // ---- Numbers and texts as the system reads them.
        // A number: blanks around it, a sign, digits with a point, an exponent; NULL when the
        // text is none (or beyond the range of a real).
        R"(CREATE OR REPLACE FUNCTION nomina_number(s text) RETURNS double precision
           LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE t text := ltrim(rtrim(s, ' '), E' \t');
           BEGIN
             IF t !~ '^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$' THEN RETURN NULL; END IF;
             IF t !~ '[eE]' AND length(t) < 300 THEN RETURN t::double precision; END IF;
             BEGIN
               RETURN t::double precision;
             EXCEPTION WHEN numeric_value_out_of_range THEN
               RETURN NULL;
             END;
           END $$)",
        // A whole number as SQL Server reads one: blanks around it, a sign and digits; a blank
        // text is 0; NULL when the text is none.
        R"(CREATE OR REPLACE FUNCTION nomina_integer_text(s text) RETURNS bigint
           LANGUAGE sql IMMUTABLE AS $$
             SELECT CASE WHEN t = '' THEN 0 WHEN t ~ '^[-+]?[0-9]{1,18}$' THEN t::bigint END
             FROM (SELECT ltrim(rtrim(s, ' '), ' ') AS t) x $$)",
        // A real as the system writes one: fixed notation, the shortest digits that read back.
        R"(CREATE OR REPLACE FUNCTION nomina_num_text(v double precision) RETURNS text
           LANGUAGE sql IMMUTABLE AS $$
             SELECT CASE WHEN v = 0 OR v <> v OR v IN ('Infinity', '-Infinity') THEN '0'
               WHEN v::text ~ 'e' THEN v::text::numeric::text ELSE v::text END $$)",

        // ---- Moments. A text or a number that is no date reads as no date (NULL), never as
        // an error; a moment outside the dates (29 December 1800 to 9999) is written as NULL.
        // A date of the calendar from 1801 to 9999; NULL for one that is not.
        R"(CREATE OR REPLACE FUNCTION nomina_date(y integer, m integer, d integer) RETURNS date
           LANGUAGE plpgsql IMMUTABLE AS $$
           BEGIN
             IF y NOT BETWEEN 1801 AND 9999 OR m NOT BETWEEN 1 AND 12 OR d < 1 THEN
               RETURN NULL;
             END IF;
             IF d > extract(day FROM make_date(y, m, 1) + interval '1 month - 1 day') THEN
               RETURN NULL;
             END IF;
             RETURN make_date(y, m, d);
           END $$)",
        // A stored date or date-time ("yyyymmdd", "yyyy-mm-dd" or "yyyy/mm/dd", a time of
        // "hh:mm[:ss[.fff]]" after a blank or a T), or a day number of up to 7 digits.
        R"(CREATE OR REPLACE FUNCTION nomina_ts(d text) RETURNS timestamp
           LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE s text := btrim(d, E' \t\r\n'); m text[]; day date;
           BEGIN
             IF s ~ '^[0-9]{1,7}$' THEN
               IF s::integer < 1 OR s::integer > 2994626 THEN RETURN NULL; END IF;
               RETURN date '1800-12-28' + s::integer;
             END IF;
             m := regexp_match(s, '^([0-9]{4})([0-9]{2})([0-9]{2})($|[^0-9].*$)');
             IF m IS NULL THEN
               m := regexp_match(s, '^([0-9]{4})([-/])([0-9]{1,2})\2([0-9]{1,2})($|[^0-9].*$)');
               IF m IS NULL THEN RETURN NULL; END IF;
               m := ARRAY[m[1], m[3], m[4], m[5]];
             END IF;
             day := nomina_date(m[1]::integer, m[2]::integer, m[3]::integer);
             IF day IS NULL OR m[4] = '' THEN RETURN day; END IF;
             IF left(m[4], 1) NOT IN (' ', 'T') THEN RETURN NULL; END IF;
             m := regexp_match(ltrim(substr(m[4], 2), ' '),
                               '^([0-9]{1,2}):([0-9]{2})(:([0-9]{2})(\.([0-9]+))?)?$');
             IF m IS NULL OR m[1]::integer > 23 OR m[2]::integer > 59
               OR COALESCE(m[4], '0')::integer > 59 THEN
               RETURN NULL;
             END IF;
             -- Hundredths cut, never rounded: 23:59:59.999 stays in its day.
             RETURN day + make_interval(hours => m[1]::integer, mins => m[2]::integer,
               secs => COALESCE(m[4], '0')::integer
                       + left(COALESCE(m[6], '') || '00', 2)::integer / 100.0);
           END $$)",
        // A number as a date: yyyymmdd (months and days beyond their range carry over) or a
        // day number.
        R"(CREATE OR REPLACE FUNCTION nomina_ts(n double precision) RETURNS timestamp
           LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE k bigint; t timestamp;
           BEGIN
             IF n IS NULL OR n <> n OR abs(n) > 1e18 THEN RETURN NULL; END IF;
             k := trunc(n)::bigint;
             IF k BETWEEN 1 AND 2994626 THEN RETURN date '1800-12-28' + k::integer; END IF;
             IF k NOT BETWEEN 18010101 AND 99991231 THEN RETURN NULL; END IF;
             t := make_date((k / 10000)::integer, 1, 1) + (k / 100 % 100 - 1) * interval '1 month'
                  + (k % 100 - 1) * interval '1 day';
             IF t < timestamp '1800-12-29' OR t >= timestamp '10000-01-01' THEN RETURN NULL; END IF;
             RETURN t;
           END $$)",
        // A moment as it is stored: the date alone at midnight.
        R"(CREATE OR REPLACE FUNCTION nomina_dt(t timestamp) RETURNS text
           LANGUAGE sql IMMUTABLE AS $$
             SELECT CASE WHEN t < timestamp '1800-12-29' OR t >= timestamp '10000-01-01' THEN NULL
               WHEN to_char(t, 'HH24:MI:SS') = '00:00:00' THEN to_char(t, 'YYYYMMDD')
               ELSE to_char(t, 'YYYYMMDD HH24:MI:SS') END $$)",
        // A text that is a stored date or date-time (never a day number): the texts + and -
        // move by days and CONVERT writes in a style.
        R"(CREATE OR REPLACE FUNCTION nomina_date_text(s text) RETURNS timestamp
           LANGUAGE sql IMMUTABLE AS $$
             SELECT CASE WHEN ltrim(rtrim(s, ' '), ' ') ~ '^[0-9]{4}([0-9]{4}([ T].*)?|[-/].{3,})$'
               THEN nomina_ts(s) END $$)",
        // A moment as hundredths of a second since the system's day 0, and a moment moved by
        // hundredths (NULL when that is beyond any date).
        R"(CREATE OR REPLACE FUNCTION nomina_hundredths(t timestamp) RETURNS bigint
           LANGUAGE sql IMMUTABLE AS $$
             SELECT (t::date - date '1800-12-28')::bigint * 8640000
                    + floor(extract(epoch FROM t - date_trunc('day', t)) * 100)::bigint $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_moved(t timestamp, hundredths numeric)
           RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$
             SELECT CASE WHEN abs(hundredths) < 1e12
               THEN t + make_interval(secs => (hundredths / 100)::double precision) END $$)",

        // ---- The date functions, with the date parts by SQL Server's names and abbreviations.
        R"(CREATE OR REPLACE FUNCTION nomina_part(p text) RETURNS text
           LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE q text := lower(btrim(p));
           BEGIN
             IF q IN ('year', 'yy', 'yyyy') THEN RETURN 'year'; END IF;
             IF q IN ('quarter', 'qq', 'q') THEN RETURN 'quarter'; END IF;
             IF q IN ('month', 'mm', 'm') THEN RETURN 'month'; END IF;
             IF q IN ('dayofyear', 'dy', 'y') THEN RETURN 'dayofyear'; END IF;
             IF q IN ('day', 'dd', 'd') THEN RETURN 'day'; END IF;
             IF q IN ('week', 'wk', 'ww') THEN RETURN 'week'; END IF;
             IF q IN ('weekday', 'dw', 'w') THEN RETURN 'weekday'; END IF;
             IF q IN ('hour', 'hh') THEN RETURN 'hour'; END IF;
             IF q IN ('minute', 'mi', 'n') THEN RETURN 'minute'; END IF;
             IF q IN ('second', 'ss', 's') THEN RETURN 'second'; END IF;
             IF q IN ('millisecond', 'ms') THEN RETURN 'millisecond'; END IF;
             RAISE EXCEPTION 'unknown date part %', p;
           END $$)",
        R"(CREATE OR REPLACE FUNCTION getdate() RETURNS text LANGUAGE sql STABLE AS
           $$ SELECT nomina_dt(localtimestamp) $$)",
        R"(CREATE OR REPLACE FUNCTION year(d text) RETURNS integer LANGUAGE sql IMMUTABLE AS
           $$ SELECT extract(year FROM nomina_ts(d))::integer $$)",
        R"(CREATE OR REPLACE FUNCTION month(d text) RETURNS integer LANGUAGE sql IMMUTABLE AS
           $$ SELECT extract(month FROM nomina_ts(d))::integer $$)",
        R"(CREATE OR REPLACE FUNCTION day(d text) RETURNS integer LANGUAGE sql IMMUTABLE AS
           $$ SELECT extract(day FROM nomina_ts(d))::integer $$)",
        R"(CREATE OR REPLACE FUNCTION dateadd(p text, n double precision, d text) RETURNS text
           LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE q text := nomina_part(p); t timestamp := nomina_ts(d); k numeric; r timestamp;
           BEGIN
             IF n IS NULL OR t IS NULL THEN RETURN NULL; END IF;
             -- A number of units that is not whole is cut, as the system cuts every real.
             k := trunc(n::numeric);
             IF abs(k) > 1e9 THEN
               RAISE EXCEPTION 'DATEADD: the result is outside the dates';
             END IF;
             -- Months keep their day, or take the month's last day when it has fewer.
             r := CASE
               WHEN q = 'year' THEN t + make_interval(months => 12 * k::integer)
               WHEN q = 'quarter' THEN t + make_interval(months => 3 * k::integer)
               WHEN q = 'month' THEN t + make_interval(months => k::integer)
               WHEN q IN ('day', 'dayofyear', 'weekday') THEN nomina_moved(t, k * 8640000)
               WHEN q = 'week' THEN nomina_moved(t, k * 7 * 8640000)
               WHEN q = 'hour' THEN nomina_moved(t, k * 360000)
               WHEN q = 'minute' THEN nomina_moved(t, k * 6000)
               WHEN q = 'second' THEN nomina_moved(t, k * 100)
               ELSE nomina_moved(t, trunc(k / 10)) END;  -- a moment holds hundredths
             IF nomina_dt(r) IS NULL THEN
               RAISE EXCEPTION 'DATEADD: the result is outside the dates';
             END IF;
             RETURN nomina_dt(r);
           END $$)",
        // A plain stored date "yyyymmdd" as a date, and a date as one, with immutable
        // pieces only (to_date and to_char depend on settings), so that they inline.
        R"(CREATE OR REPLACE FUNCTION nomina_ymd(d text) RETURNS date LANGUAGE sql IMMUTABLE AS
           $$ SELECT make_date(substr(d, 1, 4)::integer, substr(d, 5, 2)::integer,
                               substr(d, 7, 2)::integer) $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_ymd_text(t date) RETURNS text LANGUAGE sql IMMUTABLE AS
           $$ SELECT lpad(extract(year FROM t)::integer::text, 4, '0')
                     || lpad(extract(month FROM t)::integer::text, 2, '0')
                     || lpad(extract(day FROM t)::integer::text, 2, '0') $$)",
        // DATEADD of days on a plain stored date ("yyyymmdd", a day up to the 28th of
        // February) as an expression the server inlines into the statement; any other value,
        // and a result beyond the dates, go to dateadd, which answers or refuses them. The
        // date is made only under a test that the text is one, so that a constant that is
        // none never reaches make_date when the server folds constants.
        R"(CREATE OR REPLACE FUNCTION nomina_dateadd_days(n double precision, d text) RETURNS text
           LANGUAGE sql IMMUTABLE AS $$
             SELECT CASE WHEN n IS NOT NULL AND abs(n) < 1e6 AND d ~ '^[0-9]{8}$'
                 AND substr(d, 1, 4) BETWEEN '1801' AND '9999'
                 AND substr(d, 5, 2) BETWEEN '01' AND '12'
                 AND substr(d, 7, 2) BETWEEN '01' AND CASE
                   WHEN substr(d, 5, 2) IN ('04', '06', '09', '11') THEN '30'
                   WHEN substr(d, 5, 2) = '02' THEN '28' ELSE '31' END
               THEN CASE WHEN nomina_ymd(d) + trunc(n)::integer
                   BETWEEN date '1800-12-29' AND date '9999-12-31'
                 THEN nomina_ymd_text(nomina_ymd(d) + trunc(n)::integer)
                 ELSE dateadd('dd', n, d) END
               ELSE dateadd('dd', n, d) END $$)",
        R"(CREATE OR REPLACE FUNCTION datediff(p text, a text, b text) RETURNS integer
           LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE
             q text := nomina_part(p); x timestamp := nomina_ts(a); y timestamp := nomina_ts(b);
             hx bigint := nomina_hundredths(x); hy bigint := nomina_hundredths(y);
             dx integer := x::date - date '1800-12-28'; dy integer := y::date - date '1800-12-28';
           BEGIN
             IF x IS NULL OR y IS NULL THEN RETURN NULL; END IF;
             -- The boundaries of the part crossed between the two moments (weeks begin on
             -- Sunday, and day 0 is one).
             RETURN CASE
               WHEN q = 'year' THEN extract(year FROM y) - extract(year FROM x)
               WHEN q = 'quarter' THEN (extract(year FROM y) * 4 + extract(quarter FROM y))
                                     - (extract(year FROM x) * 4 + extract(quarter FROM x))
               WHEN q = 'month' THEN (extract(year FROM y) * 12 + extract(month FROM y))
                                   - (extract(year FROM x) * 12 + extract(month FROM x))
               WHEN q IN ('day', 'dayofyear', 'weekday') THEN dy - dx
               WHEN q = 'week' THEN (dy - dy % 7 - (dx - dx % 7)) / 7
               WHEN q = 'hour' THEN hy / 360000 - hx / 360000
               WHEN q = 'minute' THEN hy / 6000 - hx / 6000
               WHEN q = 'second' THEN hy / 100 - hx / 100
               ELSE (hy - hx) * 10 END;
           END $$)",
        R"(CREATE OR REPLACE FUNCTION datepart(p text, d text) RETURNS integer
           LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE
             q text := nomina_part(p); t timestamp := nomina_ts(d);
             h bigint := nomina_hundredths(t) % 8640000; n integer := t::date - date '1800-12-28';
             jan1 integer := date_trunc('year', t)::date - date '1800-12-28';
           BEGIN
             IF t IS NULL THEN RETURN NULL; END IF;
             RETURN CASE
               WHEN q = 'year' THEN extract(year FROM t)
               WHEN q = 'quarter' THEN extract(quarter FROM t)
               WHEN q = 'month' THEN extract(month FROM t)
               WHEN q = 'dayofyear' THEN extract(doy FROM t)
               WHEN q = 'day' THEN extract(day FROM t)
               -- Week 1 holds 1 January; weeks begin on Sunday, day 1 of the week.
               WHEN q = 'week' THEN (n - (jan1 - jan1 % 7)) / 7 + 1
               WHEN q = 'weekday' THEN n % 7 + 1
               WHEN q = 'hour' THEN h / 360000
               WHEN q = 'minute' THEN h / 6000 % 60
               WHEN q = 'second' THEN h / 100 % 60
               ELSE h % 100 * 10 END;
           END $$)",

        // ---- CONVERT and CAST: the target type, the date styles, and one conversion per kind
        // of value (the driver picks it by the type; each has the one result type the server
        // must know before it runs).
        // The target type: its name, the numbers in its parentheses and the kind of value it
        // gives; an error for a type that is written wrong or that gives none of the kinds
        // wanted.
        R"(CREATE OR REPLACE FUNCTION nomina_type(written text, wanted text, OUT name text,
             OUT length bigint, OUT scale bigint, OUT is_max boolean, OUT kind text)
           LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE
             w text := ltrim(rtrim(written, ' '), ' '); u text := upper(w);
             open integer := strpos(u, '('); inside text; first text; second text;
           BEGIN
             name := btrim(CASE WHEN open > 0 THEN left(u, open - 1) ELSE u END, ' ');
             IF name = 'DOUBLE PRECISION' THEN name := 'FLOAT'; END IF;
             IF name = 'CHARACTER VARYING' THEN name := 'VARCHAR'; END IF;
             length := -1; scale := -1; is_max := false;
             IF open > 0 THEN
               IF strpos(substr(u, open), ')') = 0 THEN
                 RAISE EXCEPTION 'CONVERT: invalid type %', w;
               END IF;
               inside := substr(u, open + 1, strpos(substr(u, open), ')') - 2);
               first := btrim(split_part(inside, ',', 1), ' ');
               IF first = 'MAX' THEN
                 is_max := true;
               ELSIF nomina_number(first) IS NULL THEN
                 RAISE EXCEPTION 'CONVERT: invalid type %', w;
               ELSE
                 length := CASE WHEN abs(nomina_number(first)) < 9.2e18
                   THEN trunc(nomina_number(first)) ELSE 0 END;
               END IF;
               IF strpos(inside, ',') > 0 THEN
                 second := btrim(substr(inside, strpos(inside, ',') + 1), ' ');
                 IF nomina_number(second) IS NULL THEN
                   RAISE EXCEPTION 'CONVERT: invalid type %', w;
                 END IF;
                 scale := CASE WHEN abs(nomina_number(second)) < 9.2e18
                   THEN trunc(nomina_number(second)) ELSE 0 END;
               END IF;
             END IF;
             kind := CASE
               WHEN name IN ('INT', 'INTEGER', 'BIGINT', 'SMALLINT', 'TINYINT', 'BIT')
                 THEN 'integer'
               WHEN name IN ('NUMERIC', 'DECIMAL', 'DEC', 'MONEY', 'SMALLMONEY') THEN 'exact'
               WHEN name IN ('FLOAT', 'REAL') THEN 'float'
               WHEN name IN ('DATETIME', 'DATE', 'SMALLDATETIME', 'DATETIME2') THEN 'datetime'
               WHEN name IN ('VARCHAR', 'NVARCHAR', 'CHAR', 'NCHAR', 'TEXT', 'NTEXT', 'SYSNAME')
                 THEN 'text' END;
             IF kind IS NULL OR strpos(wanted, kind) = 0 THEN
               RAISE EXCEPTION 'CONVERT: unknown type %', w;
             END IF;
           END $$)",
        // A moment written in a date style of CONVERT (the century form is the style plus
        // 100); NULL for a style SQL Server does not have.
        R"(CREATE OR REPLACE FUNCTION nomina_date_style(t timestamp, style integer) RETURNS text
           LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE
             b integer := CASE WHEN style < 100 THEN style ELSE style - 100 END;
             y text := CASE WHEN style >= 100 OR style IN (0, 9, 13, 20, 21, 23, 25)
                         THEN to_char(t, 'YYYY') ELSE to_char(t, 'YY') END;
             ymd text := to_char(t, 'YYYY-MM-DD'); mm text := to_char(t, 'MM');
             dd text := to_char(t, 'DD'); mon text := to_char(t, 'Mon');
             hms text := to_char(t, 'HH24:MI:SS'); ampm text := to_char(t, 'AM');
             ms text := lpad((extract(microseconds FROM t)::bigint % 1000000 / 10000 * 10)::text,
                             3, '0');
             -- Day and hour of the month-name styles, blank-padded.
             sd text := lpad(to_char(t, 'FMDD'), 2, ' ');
             h12 text := lpad(to_char(t, 'FMHH12'), 2, ' ');
           BEGIN
             RETURN CASE
               WHEN b = 0 AND style IN (0, 100) THEN
                 mon || ' ' || sd || ' ' || y || ' ' || h12 || ':' || to_char(t, 'MI') || ampm
               WHEN b = 1 THEN mm || '/' || dd || '/' || y
               WHEN b = 2 THEN y || '.' || mm || '.' || dd
               WHEN b = 3 THEN dd || '/' || mm || '/' || y
               WHEN b = 4 THEN dd || '.' || mm || '.' || y
               WHEN b = 5 THEN dd || '-' || mm || '-' || y
               WHEN b = 6 THEN dd || ' ' || mon || ' ' || y
               WHEN b = 7 THEN mon || ' ' || dd || ', ' || y
               WHEN b = 8 THEN hms
               WHEN b = 9 AND style IN (9, 109) THEN
                 mon || ' ' || sd || ' ' || y || ' ' || h12 || ':' || to_char(t, 'MI:SS') || ':'
                 || ms || ampm
               WHEN b = 10 THEN mm || '-' || dd || '-' || y
               WHEN b = 11 THEN y || '/' || mm || '/' || dd
               WHEN b = 12 THEN y || mm || dd
               WHEN b = 13 AND style IN (13, 113) THEN
                 dd || ' ' || mon || ' ' || y || ' ' || hms || ':' || ms
               WHEN b = 14 AND style IN (14, 114) THEN hms || ':' || ms
               WHEN b = 20 AND style IN (20, 120) THEN ymd || ' ' || hms
               WHEN b = 21 AND style IN (21, 121) THEN ymd || ' ' || hms || '.' || ms
               WHEN style = 22 THEN
                 mm || '/' || dd || '/' || to_char(t, 'YY') || ' ' || h12 || ':'
                 || to_char(t, 'MI:SS') || ' ' || ampm
               WHEN style = 23 THEN ymd
               WHEN style = 24 THEN hms
               WHEN style = 25 THEN ymd || ' ' || hms || '.' || ms
               WHEN style IN (126, 127) THEN
                 ymd || 'T' || hms || CASE WHEN ms = '000' THEN '' ELSE '.' || ms END
             END;
           END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_style(style integer) RETURNS integer
           LANGUAGE plpgsql IMMUTABLE AS $$
           BEGIN
             IF style IS NOT NULL AND nomina_date_style(timestamp '2000-01-01', style) IS NULL THEN
               RAISE EXCEPTION 'CONVERT: unknown style %', style;
             END IF;
             RETURN style;
           END $$)",
        // An English month by its name or first three letters, in any case.
        R"(CREATE OR REPLACE FUNCTION nomina_month(word text) RETURNS integer
           LANGUAGE sql IMMUTABLE AS $$
             SELECT i::integer FROM unnest(ARRAY['january', 'february', 'march', 'april', 'may',
               'june', 'july', 'august', 'september', 'october', 'november', 'december'])
               WITH ORDINALITY AS m(n, i)
             WHERE lower(word) IN (n, left(n, 3)) $$)",
        // A text read as a moment in a style: the numeric styles by their order of day, month
        // and year (two-digit years are 1950-2049), then a time; the others, and no style, as
        // a stored date-time or one of the runtime's pictures with a month name ("Feb 28,
        // 2025", "28 Feb 2025", "February 28, 2025"). NULL when it is none.
        R"(CREATE OR REPLACE FUNCTION nomina_read_datetime(v text, style integer) RETURNS timestamp
           LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE
             s text := ltrim(rtrim(v, ' '), ' ');
             b integer := CASE WHEN style < 100 THEN style ELSE style - 100 END;
             ord text := CASE WHEN b IN (1, 10, 22) THEN 'mdy' WHEN b IN (3, 4, 5) THEN 'dmy'
                              WHEN b IN (2, 11, 12) THEN 'ymd' END;
             m text[]; y integer; mo integer; d integer; yw integer; rest text; t timestamp;
           BEGIN
             IF ord IS NOT NULL THEN
               m := regexp_match(s, '^([0-9]+)(.*)$');
               IF m IS NULL THEN RETURN NULL; END IF;
               IF ord = 'ymd' AND length(m[1]) IN (6, 8) THEN  -- yyyymmdd or yymmdd
                 yw := length(m[1]) - 4;
                 y := left(m[1], yw); mo := substr(m[1], yw + 1, 2); d := substr(m[1], yw + 3, 2);
                 rest := m[2];
               ELSE
                 m := regexp_match(s,
                   '^([0-9]{1,4})[/.-]([0-9]{1,4})[/.-]([0-9]{1,4})($|[^0-9].*$)');
                 IF m IS NULL THEN RETURN NULL; END IF;
                 rest := m[4];
                 IF ord = 'mdy' THEN mo := m[1]; d := m[2]; y := m[3]; yw := length(m[3]);
                 ELSIF ord = 'dmy' THEN d := m[1]; mo := m[2]; y := m[3]; yw := length(m[3]);
                 ELSE y := m[1]; mo := m[2]; d := m[3]; yw := length(m[1]);
                 END IF;
               END IF;
               IF yw <= 2 THEN y := y + CASE WHEN y < 50 THEN 2000 ELSE 1900 END; END IF;
               t := nomina_date(y, mo, d);
               rest := ltrim(rest, ' ');
               IF t IS NULL OR rest = '' THEN RETURN t; END IF;
               IF rest !~ '^[0-9]{1,2}:' OR nomina_ts('20000101 ' || rest) IS NULL THEN
                 RETURN NULL;
               END IF;
               RETURN t + (nomina_ts('20000101 ' || rest) - timestamp '2000-01-01');
             END IF;
             t := nomina_ts(s);
             IF t IS NOT NULL AND s !~ '^[0-9]{1,7}$' THEN RETURN t; END IF;
             s := btrim(v, E' \t\r\n');
             m := regexp_match(s, '^([A-Za-z]*) +([0-9]{1,2}) *, *([0-9]{2}|[0-9]{4})$');
             IF m IS NULL THEN
               m := regexp_match(s, '^([0-9]{1,2}) +([A-Za-z]*) +([0-9]{2}|[0-9]{4})$');
               m := ARRAY[m[2], m[1], m[3]];
             END IF;
             mo := nomina_month(m[1]);
             IF mo IS NULL THEN RETURN NULL; END IF;
             y := m[3]; d := m[2];
             -- The runtime's pictures read two-digit years as 1951-2050.
             IF length(m[3]) = 2 THEN y := y + CASE WHEN y <= 50 THEN 2000 ELSE 1900 END; END IF;
             RETURN nomina_date(y, mo, d);
           END $$)",
        // To a whole number: a real cut toward zero through its decimal value (4.35 x 100 is
        // 435), a text read as SQL Server reads one; an error beyond the type's range.
        R"(CREATE OR REPLACE FUNCTION nomina_to_int(type text, v bigint, style integer DEFAULT NULL)
           RETURNS bigint LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE t record := nomina_type(type, 'integer');
           BEGIN
             PERFORM nomina_style(style);
             IF v IS NULL THEN RETURN NULL; END IF;
             IF t.name = 'BIT' THEN RETURN CASE WHEN v <> 0 THEN 1 ELSE 0 END; END IF;
             IF (t.name IN ('INT', 'INTEGER') AND v NOT BETWEEN -2147483648 AND 2147483647)
               OR (t.name = 'SMALLINT' AND v NOT BETWEEN -32768 AND 32767)
               OR (t.name = 'TINYINT' AND v NOT BETWEEN 0 AND 255) THEN
               RAISE EXCEPTION 'Arithmetic overflow error converting expression to data type %',
                 lower(btrim(type));
             END IF;
             RETURN v;
           END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_to_int(type text, v double precision,
             style integer DEFAULT NULL)
           RETURNS bigint LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE t record := nomina_type(type, 'integer'); w numeric;
           BEGIN
             PERFORM nomina_style(style);
             IF v IS NULL THEN RETURN NULL; END IF;
             IF v = v AND v NOT IN ('Infinity', '-Infinity') THEN w := trunc(v::numeric); END IF;
             IF w IS NULL
               OR (t.name = 'BIGINT' AND w NOT BETWEEN -9223372036854775808 AND 9223372036854775807)
               OR (t.name <> 'BIGINT' AND w NOT BETWEEN -2147483648 AND 2147483647) THEN
               RAISE EXCEPTION 'Arithmetic overflow error converting expression to data type %',
                 lower(btrim(type));
             END IF;
             RETURN nomina_to_int(type, w::bigint);
           END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_to_int(type text, v text, style integer DEFAULT NULL)
           RETURNS bigint LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE t record := nomina_type(type, 'integer'); n bigint := nomina_integer_text(v);
           BEGIN
             PERFORM nomina_style(style);
             IF v IS NULL THEN RETURN NULL; END IF;
             IF n IS NULL THEN
               RAISE EXCEPTION 'Conversion failed when converting the varchar value ''%'' to '
                 'data type %.', left(v, 60), lower(t.name);
             END IF;
             RETURN nomina_to_int(type, n);
           END $$)",
        // To an exact number (rounded in decimal, halves away from zero; an error beyond its
        // precision) or to a real (single precision for REAL and FLOAT of up to 24 bits).
        R"(CREATE OR REPLACE FUNCTION nomina_to_number(type text, v double precision,
             style integer DEFAULT NULL)
           RETURNS double precision LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE
             t record := nomina_type(type, 'exact float'); p bigint := 18; s bigint := 0; r numeric;
           BEGIN
             PERFORM nomina_style(style);
             IF v IS NULL THEN RETURN NULL; END IF;
             IF t.kind = 'float' THEN
               IF t.name = 'REAL' OR t.length BETWEEN 1 AND 24 THEN RETURN v::real; END IF;
               RETURN v;
             END IF;
             IF t.name = 'MONEY' THEN p := 19; s := 4;
             ELSIF t.name = 'SMALLMONEY' THEN p := 10; s := 4;
             ELSE
               IF t.length >= 0 THEN p := t.length; END IF;
               IF t.scale >= 0 THEN s := t.scale; END IF;
               IF p < 1 OR p > 38 OR s > p THEN
                 RAISE EXCEPTION 'CONVERT: invalid type %', btrim(type);
               END IF;
             END IF;
             -- The real's decimal value (15 significant digits) rounded, as the system rounds.
             IF v = v AND v NOT IN ('Infinity', '-Infinity') THEN
               r := round(v::numeric, s::integer);
             END IF;
             IF r IS NULL OR abs(r) >= 10::numeric ^ (p - s) THEN
               RAISE EXCEPTION 'Arithmetic overflow error converting expression to data type %',
                 lower(btrim(type));
             END IF;
             RETURN r;
           END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_to_number(type text, v text,
             style integer DEFAULT NULL)
           RETURNS double precision LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE
             t record := nomina_type(type, 'exact float'); s text := ltrim(rtrim(v, ' '), ' ');
           BEGIN
             PERFORM nomina_style(style);
             IF v IS NULL THEN RETURN NULL; END IF;
             -- An exact number is digits with one point; a blank text is a real 0.
             IF t.kind = 'exact' AND s !~ '^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)$' THEN
               RAISE EXCEPTION 'Error converting data type varchar to %: ''%''', lower(t.name),
                 left(v, 60);
             END IF;
             IF t.kind = 'float' AND s <> '' AND nomina_number(s) IS NULL THEN
               RAISE EXCEPTION 'Error converting data type varchar to float: ''%''', left(v, 60);
             END IF;
             RETURN nomina_to_number(type, COALESCE(nomina_number(s), 0));
           END $$)",
        // To a text of the type's width (30 without one): a number that does not fit is "*",
        // never a cut number; CHAR is blank-padded.
        R"(CREATE OR REPLACE FUNCTION nomina_text_of(type text, v text, is_number boolean)
           RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE t record := nomina_type(type, 'text'); width bigint;
           BEGIN
             IF v IS NULL OR t.is_max OR t.name IN ('TEXT', 'NTEXT') THEN RETURN v; END IF;
             width := CASE WHEN t.length >= 0 THEN t.length ELSE 30 END;
             IF width = 0 THEN RAISE EXCEPTION 'CONVERT: invalid type %', btrim(type); END IF;
             IF is_number AND length(v) > width THEN RETURN '*'; END IF;
             width := least(width, 1000000000);
             IF t.name IN ('CHAR', 'NCHAR') THEN RETURN rpad(v, width::integer); END IF;
             RETURN left(v, width::integer);
           END $$)",
        // A stored date or date-time is written in the style; any other text stays as it is.
        R"(CREATE OR REPLACE FUNCTION nomina_to_text(type text, v text, style integer DEFAULT NULL)
           RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE d timestamp;
           BEGIN
             PERFORM nomina_style(style);
             IF style IS NOT NULL THEN d := nomina_date_text(v); END IF;
             RETURN nomina_text_of(type, COALESCE(nomina_date_style(d, style), v), false);
           END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_to_text(type text, v double precision,
             style integer DEFAULT NULL)
           RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
           BEGIN
             PERFORM nomina_style(style);
             RETURN nomina_text_of(type, nomina_num_text(v), true);
           END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_to_text(type text, v bigint,
             style integer DEFAULT NULL)
           RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
           BEGIN
             PERFORM nomina_style(style);
             RETURN nomina_text_of(type, v::text, true);
           END $$)",
        // CONVERT(VARCHAR, v, 20) as one expression the server inlines into the statement,
        // for a stored date or date-time that is plainly one ("yyyymmdd", a time of
        // "hh:mm:ss" after a blank, a day up to the 28th of February): the accumulation
        // cache reads two of them on every row. Any other value goes to nomina_to_text. Only
        // comparisons of texts, so that nothing fails whatever the value.
        R"(CREATE OR REPLACE FUNCTION nomina_text_style20(v text) RETURNS text
           LANGUAGE sql IMMUTABLE AS $$
             SELECT CASE WHEN v ~ '^[0-9]{8}( [0-9]{2}:[0-9]{2}:[0-9]{2})?$' THEN
               CASE WHEN substr(v, 1, 4) BETWEEN '1801' AND '9999'
                 AND substr(v, 5, 2) BETWEEN '01' AND '12'
                 AND substr(v, 7, 2) BETWEEN '01' AND CASE
                   WHEN substr(v, 5, 2) IN ('04', '06', '09', '11') THEN '30'
                   WHEN substr(v, 5, 2) = '02' THEN '28' ELSE '31' END
                 AND (length(v) = 8 OR (substr(v, 10, 2) <= '23' AND substr(v, 13, 2) <= '59'
                   AND substr(v, 16, 2) <= '59'))
               THEN substr(v, 1, 4) || '-' || substr(v, 5, 2) || '-' || substr(v, 7, 2) || ' ' ||
                 CASE WHEN length(v) = 8 THEN '00:00:00' ELSE substr(v, 10, 8) END
               ELSE nomina_to_text('VARCHAR', v, 20) END
             ELSE nomina_to_text('VARCHAR', v, 20) END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_text_style20(v double precision) RETURNS text
           LANGUAGE sql IMMUTABLE AS $$ SELECT nomina_to_text('VARCHAR', v, 20) $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_text_style20(v bigint) RETURNS text
           LANGUAGE sql IMMUTABLE AS $$ SELECT nomina_to_text('VARCHAR', v, 20) $$)",
        // To a date (without its time), a date-time, or one to the nearest minute (30 seconds
        // up) for SMALLDATETIME. A blank text is no date; a text that is none is an error.
        R"(CREATE OR REPLACE FUNCTION nomina_datetime_of(type text, d timestamp) RETURNS text
           LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE t record := nomina_type(type, 'datetime');
           BEGIN
             IF t.name = 'DATE' THEN RETURN to_char(d, 'YYYYMMDD'); END IF;
             IF t.name = 'SMALLDATETIME' THEN
               d := date_trunc('minute', d + interval '30 seconds');
             END IF;
             RETURN nomina_dt(d);
           END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_to_datetime(type text, v text,
             style integer DEFAULT NULL)
           RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE d timestamp;
           BEGIN
             PERFORM nomina_type(type, 'datetime');
             PERFORM nomina_style(style);
             IF ltrim(rtrim(v, ' '), ' ') <> '' THEN
               d := nomina_read_datetime(v, style);
               IF d IS NULL THEN
                 RAISE EXCEPTION 'Conversion failed when converting date and/or time from '
                   'character string: ''%''', left(v, 60);
               END IF;
             END IF;
             RETURN nomina_datetime_of(type, d);
           END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_to_datetime(type text, v double precision,
             style integer DEFAULT NULL)
           RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
           BEGIN
             PERFORM nomina_type(type, 'datetime');
             PERFORM nomina_style(style);
             RETURN nomina_datetime_of(type, nomina_ts(v));
           END $$)",

        // ---- SQL Server's + and - for texts (the server's own operators for the other
        // types): two texts join; a stored date and a number of days give a date, fractions
        // of a day moving the time to the hundredth; two dates give their distance as a
        // date-time from 1 January 1900; a text and a number add as numbers, the text read as
        // one (an error when it is none).
        R"(CREATE OR REPLACE FUNCTION nomina_add(a text, b text) RETURNS text
           LANGUAGE sql IMMUTABLE AS $$ SELECT a || b $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_add(a text, b double precision) RETURNS text
           LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE d timestamp := nomina_date_text(a); x double precision := b * 8640000; r text;
           BEGIN
             IF a IS NULL OR b IS NULL THEN RETURN NULL; END IF;
             IF d IS NOT NULL THEN
               x := CASE WHEN x >= 0 THEN floor(x + 0.5) ELSE -floor(0.5 - x) END;
               r := nomina_dt(nomina_moved(d, x::numeric));
               IF r IS NULL THEN
                 RAISE EXCEPTION 'Adding a value to a ''datetime'' column caused an overflow.';
               END IF;
               RETURN r;
             END IF;
             IF nomina_number(a) IS NULL THEN
               RAISE EXCEPTION 'Conversion failed when converting the varchar value ''%'' to a '
                 'number.', left(a, 60);
             END IF;
             RETURN nomina_num_text(nomina_number(a) + b);
           END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_add(a double precision, b text) RETURNS text
           LANGUAGE sql IMMUTABLE AS $$ SELECT nomina_add(b, a) $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_subtract(a text, b double precision) RETURNS text
           LANGUAGE sql IMMUTABLE AS $$ SELECT nomina_add(a, -b) $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_subtract(a text, b text) RETURNS text
           LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE x timestamp := nomina_date_text(a); y timestamp := nomina_date_text(b);
           BEGIN
             IF a IS NULL OR b IS NULL THEN RETURN NULL; END IF;
             IF x IS NULL OR y IS NULL THEN
               RAISE EXCEPTION 'Operand data type varchar is invalid for subtract operator.';
             END IF;
             RETURN nomina_dt(timestamp '1900-01-01' + (x - y));
           END $$)",

        // ---- LIKE as the system's collation reads it: % any run, _ one character, sets
        // ([abc], [a-c], [^abc]) with ranges in the collation's order ([A-Z] holds É and Ñ), an
        // optional escape character; case does not count, accents do, and trailing blanks of
        // the value never count. The value and the pattern come folded to capitals.
        R"(CREATE OR REPLACE FUNCTION nomina_like_folded(v text, p text, e text) RETURNS boolean
           LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE
             pc text[] := string_to_array(p, NULL); vc text[] := string_to_array(v, NULL);
             np integer := COALESCE(array_length(pc, 1), 0);
             nv integer := COALESCE(array_length(vc, 1), 0);
             kind text[] := '{}'; lit text[] := '{}'; neg boolean[] := '{}';
             singles text[] := '{}'; ranges text[] := '{}';
             t integer := 0; i integer := 1; k integer; close integer; c text;
             pi integer := 1; si integer := 1; star integer := 0; mark integer := 0;
             hit boolean; r integer;
           BEGIN
             -- Without sets, and without an escape to read, the server's LIKE matches alike.
             IF strpos(p, '[') = 0 AND (e IS NULL OR strpos(p, e) = 0) THEN
               RETURN v LIKE p ESCAPE '';
             END IF;
             -- The pattern as tokens that each match one character, apart from %.
             WHILE i <= np LOOP
               c := pc[i];
               IF e IS NOT NULL AND c = e AND i < np THEN
                 i := i + 1; t := t + 1; kind[t] := 'L'; lit[t] := pc[i];
               ELSIF c = '%' THEN
                 IF t = 0 OR kind[t] <> '%' THEN t := t + 1; kind[t] := '%'; END IF;
               ELSIF c = '_' THEN
                 t := t + 1; kind[t] := '_';
               ELSIF c = '[' AND array_position(pc, ']', i + 1) IS NOT NULL THEN
                 close := array_position(pc, ']', i + 1);
                 t := t + 1; kind[t] := '['; neg[t] := false; singles[t] := ''; ranges[t] := '';
                 k := i + 1;
                 IF k < close AND pc[k] = '^' THEN neg[t] := true; k := k + 1; END IF;
                 WHILE k < close LOOP
                   IF k + 2 < close AND pc[k + 1] = '-' THEN
                     ranges[t] := ranges[t] || pc[k] || pc[k + 2]; k := k + 3;
                   ELSE
                     singles[t] := singles[t] || pc[k]; k := k + 1;
                   END IF;
                 END LOOP;
                 i := close;
               ELSE
                 t := t + 1; kind[t] := 'L'; lit[t] := c;
               END IF;
               i := i + 1;
             END LOOP;
             -- One walk of the value per %: the last % takes one more character when what
             -- follows it fails; what came before it is settled (never exponential).
             WHILE si <= nv LOOP
               IF pi <= t AND kind[pi] = '%' THEN
                 star := pi; pi := pi + 1; mark := si;
                 CONTINUE;
               END IF;
               hit := false;
               IF pi <= t THEN
                 IF kind[pi] = '_' THEN
                   hit := true;
                 ELSIF kind[pi] = 'L' THEN
                   hit := vc[si] = lit[pi];
                 ELSE
                   hit := strpos(singles[pi], vc[si]) > 0;
                   r := 1;
                   WHILE NOT hit AND r < length(ranges[pi]) LOOP
                     hit := substr(ranges[pi], r, 1) <= vc[si] COLLATE nomina
                            AND vc[si] <= substr(ranges[pi], r + 1, 1) COLLATE nomina;
                     r := r + 2;
                   END LOOP;
                   hit := hit <> neg[pi];
                 END IF;
               END IF;
               IF hit THEN
                 pi := pi + 1; si := si + 1;
               ELSIF star > 0 THEN
                 pi := star + 1; mark := mark + 1; si := mark;
               ELSE
                 RETURN false;
               END IF;
             END LOOP;
             WHILE pi <= t AND kind[pi] = '%' LOOP pi := pi + 1; END LOOP;
             RETURN pi > t;
           END $$)",
        // A pattern with trailing blanks matches the value with them ignored too.
        R"(CREATE OR REPLACE FUNCTION nomina_like_case(v text, p text, e text) RETURNS boolean
           LANGUAGE plpgsql IMMUTABLE AS $$
           DECLARE
             fp text := upper(p COLLATE nomina); fv text := upper(rtrim(v, ' ') COLLATE nomina);
           BEGIN
             IF v IS NULL OR p IS NULL THEN RETURN NULL; END IF;
             RETURN nomina_like_folded(fv, fp, e)
               OR (rtrim(fp, ' ') <> fp AND nomina_like_folded(fv, rtrim(fp, ' '), e));
           END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_like(v text, p text) RETURNS boolean
           LANGUAGE sql IMMUTABLE AS $$ SELECT nomina_like_case(v, p, NULL) $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_like(v text, p text, esc text) RETURNS boolean
           LANGUAGE plpgsql IMMUTABLE AS $$
           BEGIN
             IF esc IS NULL THEN RETURN NULL; END IF;
             IF length(upper(esc COLLATE nomina)) <> 1 THEN
               RAISE EXCEPTION 'ESCAPE expression must be a single character';
             END IF;
             RETURN nomina_like_case(v, p, upper(esc COLLATE nomina));
           END $$)",

        // ---- Texts: trailing blanks do not count in a length; searches ignore case.
        R"(CREATE OR REPLACE FUNCTION len(s text) RETURNS integer LANGUAGE sql IMMUTABLE AS
           $$ SELECT length(rtrim(s, ' ')) $$)",
        R"(CREATE OR REPLACE FUNCTION len(n double precision) RETURNS integer LANGUAGE sql IMMUTABLE AS
           $$ SELECT length(n::text) $$)",
        R"(CREATE OR REPLACE FUNCTION charindex(needle text, hay text, start integer DEFAULT 1)
           RETURNS integer LANGUAGE sql IMMUTABLE AS
           $$ SELECT CASE WHEN needle IS NULL OR hay IS NULL OR start IS NULL THEN NULL
                WHEN needle = '' THEN 0
                ELSE COALESCE(NULLIF(strpos(upper(substr(hay, greatest(start, 1))), upper(needle)), 0)
                              + greatest(start, 1) - 1, 0) END $$)",
        R"(CREATE OR REPLACE FUNCTION replicate(s text, n bigint) RETURNS text LANGUAGE sql IMMUTABLE AS
           $$ SELECT CASE WHEN n < 0 THEN NULL ELSE repeat(s, least(n, 100000)::integer) END $$)",
        R"(CREATE OR REPLACE FUNCTION space(n bigint) RETURNS text LANGUAGE sql IMMUTABLE AS
           $$ SELECT CASE WHEN n < 0 THEN NULL ELSE repeat(' ', least(n, 100000)::integer) END $$)",
        R"(CREATE OR REPLACE FUNCTION isnumeric(s text) RETURNS integer LANGUAGE sql IMMUTABLE AS
           $$ SELECT CASE WHEN nomina_number(s) IS NULL THEN 0 ELSE 1 END $$)",
        R"(CREATE OR REPLACE FUNCTION isnumeric(n double precision) RETURNS integer LANGUAGE sql
           IMMUTABLE AS $$ SELECT CASE WHEN n IS NULL THEN 0 ELSE 1 END $$)",
        // Rounding of a real as the system rounds: decimal, halves away from zero.
        R"(CREATE OR REPLACE FUNCTION round(v double precision, places integer) RETURNS double precision
           LANGUAGE sql IMMUTABLE AS $$ SELECT round(v::numeric, places)::double precision $$)",
    };
    d.push_back(text_operator("+", "text", "text", "nomina_add"));
    d.push_back(text_operator("+", "text", "double precision", "nomina_add"));
    d.push_back(text_operator("+", "double precision", "text", "nomina_add"));
    d.push_back(text_operator("-", "text", "double precision", "nomina_subtract"));
    d.push_back(text_operator("-", "text", "text", "nomina_subtract"));
    // What older builds made for the operators and the conversions, now unused.
    d.push_back(
        "DROP FUNCTION IF EXISTS nomina_join(text, text), nomina_plus(text, double precision), "
        "nomina_plus(double precision, text), nomina_minus(text, double precision), "
        "nomina_minus(text, text), nomina_scale(text), nomina_width(text)");
    return d;
}

}  // namespace rt
