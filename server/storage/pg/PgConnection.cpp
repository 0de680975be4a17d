/*
 * Builds the parameter arrays for libpq's prepared-statement call, opens the connection and runs
 * statements. Every failed result becomes an EPgError carrying the server's SQLSTATE when there is
 * one. Run prepares each new statement text once under a generated name and then executes it by
 * that name, and Transaction wraps BEGIN, COMMIT and a ROLLBACK on destruction around the
 * statements.
 */
#include "PgConnection.h"

#include <charconv>

namespace {

std::string ErrorText(PGconn* conn) {
  std::string text = conn ? PQerrorMessage(conn) : "out of memory";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

PgParams& PgParams::Add(std::string value, int format) {
  // Each value lives in its own heap string, so the pointer kept in FPointers stays valid when
  // FValues grows and moves its elements.
  FValues.push_back(std::make_unique<std::string>(std::move(value)));
  FPointers.push_back(FValues.back()->data());
  FLengths.push_back(static_cast<int>(FValues.back()->size()));
  FFormats.push_back(format);
  return *this;
}

PgParams& PgParams::Text(std::string_view value) {
  if (value.find('\0') != std::string_view::npos)
    throw std::invalid_argument("A text value holds a NUL character, which the database cannot store");
  return Add(std::string(value), 0);
}

PgParams& PgParams::Int(int64_t value) { return Add(std::to_string(value), 0); }

PgParams& PgParams::Float(double value) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return Add(std::string(text, end), 0);
}

PgParams& PgParams::Bytes(std::string_view value) { return Add(std::string(value), 1); }

PgConnection::PgConnection(const std::string& conninfo) : FConn(PQconnectdb(conninfo.c_str())) {
  if (!IsOpen()) throw EPgError("Cannot connect to the database: " + ErrorText(FConn.get()), {});
  Exec("SET client_encoding TO 'UTF8'; SET extra_float_digits TO 1; SET client_min_messages TO warning");
}

PgResult PgConnection::Checked(PGresult* raw) {
  PgResult result(raw);
  ExecStatusType status = PQresultStatus(raw);
  // A null result or any other status raises, and with no result there is no SQLSTATE, so the
  // error carries an empty one.
  if (raw && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)) return result;
  const char* state = raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
  throw EPgError(ErrorText(FConn.get()), state ? state : "");
}

PgResult PgConnection::Exec(const std::string& sql) { return Checked(PQexec(FConn.get(), sql.c_str())); }

PgResult PgConnection::Run(const std::string& sql, const PgParams& params) {
  auto found = FPrepared.find(sql);
  if (found == FPrepared.end()) {
    std::string name = "kw" + std::to_string(FPrepared.size() + 1);
    // Names run kw1, kw2, … from the map's size. The statement is prepared before it is recorded,
    // so a refused statement leaves no entry and is prepared again next time.
    Checked(PQprepare(FConn.get(), name.c_str(), sql.c_str(), 0, nullptr));
    found = FPrepared.emplace(sql, name).first;
  }
  return Checked(PQexecPrepared(FConn.get(), found->second.c_str(), params.Count(), params.Values(), params.Lengths(),
                                params.Formats(), 0));
}

PgConnection::Transaction::Transaction(PgConnection& connection) : FConnection(connection) { FConnection.Exec("BEGIN"); }

PgConnection::Transaction::~Transaction() {
  if (!FOpen) return;
  try {
    FConnection.Exec("ROLLBACK");
  } catch (const EPgError&) {
    // The connection is gone: the server has rolled the transaction back itself.
  }
}

void PgConnection::Transaction::Commit() {
  // Cleared before COMMIT so that, whatever COMMIT answers, the destructor sends no ROLLBACK
  // afterwards.
  FOpen = false;
  // A transaction that failed part-way answers COMMIT with a rollback, not with an error.
  if (FConnection.Exec("COMMIT").Command() != "COMMIT") throw EPgError("The transaction was rolled back", "40000");
}
