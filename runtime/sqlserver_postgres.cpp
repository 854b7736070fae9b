// SQL Server's words on PostgreSQL: the functions the statements use, made in the database
// by its schema, with the meaning they have on SQLite (where the driver registers them).
// Dates are stored as "yyyymmdd" texts ("yyyymmdd hh:mm:ss" with a time) on both engines,
// so the date functions read and write that form.
#include <string>
#include <vector>

#include "runtime/postgres.h"

namespace rt {

namespace {

// An operator for texts, made only where the schema has none of that shape yet.
std::string text_operator(const char* op, const char* left, const char* right, const char* fn) {
    return std::string(
               "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace "
               "n ON n.oid = o.oprnamespace WHERE o.oprname = '") +
           op + "' AND o.oprleft = '" + left + "'::regtype AND o.oprright = '" + right +
           "'::regtype AND n.nspname = current_schema()) THEN CREATE OPERATOR " + op +
           " (LEFTARG = " + left + ", RIGHTARG = " + right + ", FUNCTION = " + fn +
           "); END IF; END $$";
}

}  // namespace

std::vector<std::string> postgres_function_definitions() {
    std::vector<std::string> d = {
        // A stored date (or date-time) as a moment, and a moment as it is stored.
        R"(CREATE OR REPLACE FUNCTION nomina_ts(d text) RETURNS timestamp LANGUAGE sql STABLE AS
           $$ SELECT CASE WHEN d IS NULL OR btrim(d) = '' THEN NULL ELSE d::timestamp END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_dt(t timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS
           $$ SELECT CASE WHEN t IS NULL THEN NULL WHEN t = date_trunc('day', t)
                THEN to_char(t, 'YYYYMMDD') ELSE to_char(t, 'YYYYMMDD HH24:MI:SS') END $$)",
        // The date parts by their SQL Server names and abbreviations.
        R"(CREATE OR REPLACE FUNCTION nomina_part(p text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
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
             RAISE EXCEPTION '% is not a recognized date part.', p;
           END $$)",
        R"(CREATE OR REPLACE FUNCTION getdate() RETURNS text LANGUAGE sql STABLE AS
           $$ SELECT nomina_dt(localtimestamp(0)) $$)",
        R"(CREATE OR REPLACE FUNCTION year(d text) RETURNS integer LANGUAGE sql STABLE AS
           $$ SELECT extract(year FROM nomina_ts(d))::integer $$)",
        R"(CREATE OR REPLACE FUNCTION month(d text) RETURNS integer LANGUAGE sql STABLE AS
           $$ SELECT extract(month FROM nomina_ts(d))::integer $$)",
        R"(CREATE OR REPLACE FUNCTION day(d text) RETURNS integer LANGUAGE sql STABLE AS
           $$ SELECT extract(day FROM nomina_ts(d))::integer $$)",
        R"(CREATE OR REPLACE FUNCTION dateadd(p text, n double precision, d text) RETURNS text
           LANGUAGE plpgsql STABLE AS $$
           DECLARE t timestamp := nomina_ts(d); q text := nomina_part(p); k integer;
           BEGIN
             IF t IS NULL OR n IS NULL THEN RETURN NULL; END IF;
             k := trunc(n)::integer;
             RETURN nomina_dt(CASE
               WHEN q = 'year' THEN t + make_interval(years => k)
               WHEN q = 'quarter' THEN t + make_interval(months => 3 * k)
               WHEN q = 'month' THEN t + make_interval(months => k)
               WHEN q = 'week' THEN t + make_interval(days => 7 * k)
               WHEN q IN ('day', 'dayofyear', 'weekday') THEN t + make_interval(days => k)
               WHEN q = 'hour' THEN t + make_interval(hours => k)
               WHEN q = 'minute' THEN t + make_interval(mins => k)
               ELSE t + make_interval(secs => k) END);
           END $$)",
        R"(CREATE OR REPLACE FUNCTION datediff(p text, a text, b text) RETURNS integer
           LANGUAGE plpgsql STABLE AS $$
           DECLARE x timestamp := nomina_ts(a); y timestamp := nomina_ts(b); q text := nomina_part(p);
           BEGIN
             IF x IS NULL OR y IS NULL THEN RETURN NULL; END IF;
             -- Boundaries crossed, as SQL Server counts them (weeks begin on Sunday).
             RETURN CASE
               WHEN q = 'year' THEN extract(year FROM y) - extract(year FROM x)
               WHEN q = 'quarter' THEN (extract(year FROM y) * 4 + extract(quarter FROM y))
                                     - (extract(year FROM x) * 4 + extract(quarter FROM x))
               WHEN q = 'month' THEN (extract(year FROM y) * 12 + extract(month FROM y))
                                   - (extract(year FROM x) * 12 + extract(month FROM x))
               WHEN q = 'week' THEN floor((y::date - date '1800-12-28') / 7.0)
                                  - floor((x::date - date '1800-12-28') / 7.0)
               WHEN q IN ('day', 'dayofyear', 'weekday') THEN y::date - x::date
               WHEN q = 'hour' THEN floor(extract(epoch FROM y) / 3600) - floor(extract(epoch FROM x) / 3600)
               WHEN q = 'minute' THEN floor(extract(epoch FROM y) / 60) - floor(extract(epoch FROM x) / 60)
               ELSE floor(extract(epoch FROM y)) - floor(extract(epoch FROM x)) END;
           END $$)",
        R"(CREATE OR REPLACE FUNCTION datepart(p text, d text) RETURNS integer
           LANGUAGE plpgsql STABLE AS $$
           DECLARE t timestamp := nomina_ts(d); q text := nomina_part(p);
           BEGIN
             IF t IS NULL THEN RETURN NULL; END IF;
             RETURN CASE
               WHEN q = 'year' THEN extract(year FROM t)
               WHEN q = 'quarter' THEN extract(quarter FROM t)
               WHEN q = 'month' THEN extract(month FROM t)
               WHEN q = 'dayofyear' THEN extract(doy FROM t)
               WHEN q = 'day' THEN extract(day FROM t)
               WHEN q = 'week' THEN datediff('week', to_char(t, 'YYYY') || '0101', d) + 1
               WHEN q = 'weekday' THEN extract(dow FROM t) + 1
               WHEN q = 'hour' THEN extract(hour FROM t)
               WHEN q = 'minute' THEN extract(minute FROM t)
               ELSE floor(extract(second FROM t)) END;
           END $$)",
        // Texts: trailing blanks do not count in a length; searches ignore case.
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
           $$ SELECT CASE WHEN s ~ '^\s*[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?\s*$'
                THEN 1 ELSE 0 END $$)",
        R"(CREATE OR REPLACE FUNCTION isnumeric(n double precision) RETURNS integer LANGUAGE sql
           IMMUTABLE AS $$ SELECT CASE WHEN n IS NULL THEN 0 ELSE 1 END $$)",
        // Rounding of a real as the system rounds: decimal, halves away from zero.
        R"(CREATE OR REPLACE FUNCTION round(v double precision, places integer) RETURNS double precision
           LANGUAGE sql IMMUTABLE AS $$ SELECT round(v::numeric, places)::double precision $$)",
        // The conversions CONVERT and CAST are sent as, one per kind of result.
        R"(CREATE OR REPLACE FUNCTION nomina_to_int(type text, v text, style integer DEFAULT NULL)
           RETURNS bigint LANGUAGE sql IMMUTABLE AS
           $$ SELECT CASE WHEN v IS NULL THEN NULL WHEN btrim(v) = '' THEN 0
                ELSE btrim(v)::bigint END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_to_int(type text, v double precision, style integer DEFAULT NULL)
           RETURNS bigint LANGUAGE sql IMMUTABLE AS $$ SELECT trunc(v)::bigint $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_scale(type text) RETURNS integer LANGUAGE sql IMMUTABLE AS
           $$ SELECT CASE WHEN upper(type) LIKE '%MONEY%' THEN 4
                WHEN upper(type) ~ '^(DEC|NUMERIC)' THEN
                  COALESCE(substring(type FROM ',\s*([0-9]+)\s*\)')::integer, 0)
                ELSE NULL END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_to_number(type text, v double precision, style integer DEFAULT NULL)
           RETURNS double precision LANGUAGE sql IMMUTABLE AS
           $$ SELECT CASE WHEN nomina_scale(type) IS NULL THEN v
                ELSE round(v::numeric, nomina_scale(type))::double precision END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_to_number(type text, v text, style integer DEFAULT NULL)
           RETURNS double precision LANGUAGE sql IMMUTABLE AS
           $$ SELECT nomina_to_number(type, CASE WHEN btrim(v) = '' THEN 0
                ELSE btrim(v)::double precision END, style) $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_date_style(t timestamp, style integer) RETURNS text
           LANGUAGE sql IMMUTABLE AS
           $$ SELECT CASE style
                WHEN 101 THEN to_char(t, 'MM/DD/YYYY') WHEN 1 THEN to_char(t, 'MM/DD/YY')
                WHEN 102 THEN to_char(t, 'YYYY.MM.DD') WHEN 2 THEN to_char(t, 'YY.MM.DD')
                WHEN 103 THEN to_char(t, 'DD/MM/YYYY') WHEN 3 THEN to_char(t, 'DD/MM/YY')
                WHEN 104 THEN to_char(t, 'DD.MM.YYYY') WHEN 4 THEN to_char(t, 'DD.MM.YY')
                WHEN 105 THEN to_char(t, 'DD-MM-YYYY') WHEN 5 THEN to_char(t, 'DD-MM-YY')
                WHEN 108 THEN to_char(t, 'HH24:MI:SS') WHEN 8 THEN to_char(t, 'HH24:MI:SS')
                WHEN 110 THEN to_char(t, 'MM-DD-YYYY') WHEN 10 THEN to_char(t, 'MM-DD-YY')
                WHEN 111 THEN to_char(t, 'YYYY/MM/DD') WHEN 11 THEN to_char(t, 'YY/MM/DD')
                WHEN 112 THEN to_char(t, 'YYYYMMDD') WHEN 12 THEN to_char(t, 'YYMMDD')
                WHEN 120 THEN to_char(t, 'YYYY-MM-DD HH24:MI:SS') WHEN 23 THEN to_char(t, 'YYYY-MM-DD')
                WHEN 121 THEN to_char(t, 'YYYY-MM-DD HH24:MI:SS.MS')
                ELSE nomina_dt(t) END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_width(type text) RETURNS integer LANGUAGE sql IMMUTABLE AS
           $$ SELECT CASE WHEN type ~ '\(\s*[0-9]+\s*\)' THEN substring(type FROM '\(\s*([0-9]+)\s*\)')::integer
                WHEN upper(btrim(type)) IN ('CHAR', 'NCHAR', 'VARCHAR', 'NVARCHAR') THEN 30
                ELSE NULL END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_to_text(type text, v text, style integer DEFAULT NULL)
           RETURNS text LANGUAGE sql STABLE AS
           $$ SELECT left(CASE WHEN style IS NOT NULL
                    AND v ~ '^\s*[0-9]{4}-?[0-9]{2}-?[0-9]{2}([ T][0-9:.]+)?\s*$'
                  THEN nomina_date_style(nomina_ts(v), style) ELSE v END,
                COALESCE(nomina_width(type), 2147483647)) $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_to_text(type text, v double precision, style integer DEFAULT NULL)
           RETURNS text LANGUAGE sql IMMUTABLE AS
           $$ SELECT left(v::text, COALESCE(nomina_width(type), 2147483647)) $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_to_text(type text, v bigint, style integer DEFAULT NULL)
           RETURNS text LANGUAGE sql IMMUTABLE AS
           $$ SELECT left(v::text, COALESCE(nomina_width(type), 2147483647)) $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_to_datetime(type text, v text, style integer DEFAULT NULL)
           RETURNS text LANGUAGE sql STABLE AS
           $$ SELECT nomina_dt(CASE WHEN v IS NULL OR btrim(v) = '' THEN NULL
                WHEN style IN (103, 3, 104, 4, 105, 5) THEN to_timestamp(v, 'DD/MM/YYYY')::timestamp
                WHEN style IN (101, 1, 110, 10) THEN to_timestamp(v, 'MM/DD/YYYY')::timestamp
                ELSE v::timestamp END) $$)",
        // SQL Server's + joins texts and moves a date by days; its - moves a date back, and
        // gives the distance between two dates as a date-time from 1 January 1900.
        R"(CREATE OR REPLACE FUNCTION nomina_join(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE AS
           $$ SELECT a || b $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_plus(a text, b double precision) RETURNS text
           LANGUAGE sql STABLE AS
           $$ SELECT CASE WHEN a ~ '^\s*[0-9]{8}( [0-9:]{8})?\s*$'
                THEN nomina_dt(nomina_ts(a) + b * interval '1 day')
                ELSE (btrim(a)::double precision + b)::text END $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_plus(a double precision, b text) RETURNS text
           LANGUAGE sql STABLE AS $$ SELECT nomina_plus(b, a) $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_minus(a text, b double precision) RETURNS text
           LANGUAGE sql STABLE AS $$ SELECT nomina_plus(a, -b) $$)",
        R"(CREATE OR REPLACE FUNCTION nomina_minus(a text, b text) RETURNS text LANGUAGE sql STABLE AS
           $$ SELECT nomina_dt(timestamp '1900-01-01' + (nomina_ts(a) - nomina_ts(b))) $$)",
    };
    d.push_back(text_operator("+", "text", "text", "nomina_join"));
    d.push_back(text_operator("+", "text", "double precision", "nomina_plus"));
    d.push_back(text_operator("+", "double precision", "text", "nomina_plus"));
    d.push_back(text_operator("-", "text", "double precision", "nomina_minus"));
    d.push_back(text_operator("-", "text", "text", "nomina_minus"));
    return d;
}

}  // namespace rt
