#pragma once
// One connection to a PostgreSQL server, closed when it goes. Every value reaches the server as a
// bound parameter, never inside the statement's text; each statement text is prepared once per
// connection and run by name afterwards. Not for use by two threads at once.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <libpq-fe.h>

#include "PgResult.h"

// An error answered by the server or the connection; SqlState is the five-character code, or
// empty when the connection itself failed.
class EPgError : public std::runtime_error {
 public:
  EPgError(const std::string& message, std::string sqlState) : std::runtime_error(message), FSqlState(std::move(sqlState)) {}
  const std::string& SqlState() const { return FSqlState; }
  bool IsUniqueViolation() const { return FSqlState == "23505"; }

 private:
  std::string FSqlState;
};

// The parameters of one statement, $1 first.
class PgParams {
 public:
  // A text; one holding a NUL character raises (the server's texts cannot hold it, and cutting
  // the value there would store another value than the caller's).
  PgParams& Text(std::string_view value);
  PgParams& Int(int64_t value);
  PgParams& Float(double value);
  // Bytes of a bytea column, sent as they are.
  PgParams& Bytes(std::string_view value);

  int Count() const { return static_cast<int>(FValues.size()); }
  const char* const* Values() const { return FPointers.data(); }
  const int* Lengths() const { return FLengths.data(); }
  const int* Formats() const { return FFormats.data(); }

 private:
  PgParams& Add(std::string value, int format);
  std::vector<std::unique_ptr<std::string>> FValues;
  std::vector<const char*> FPointers;
  std::vector<int> FLengths;
  std::vector<int> FFormats;
};

class PgConnection {
 public:
  // conninfo: libpq's connection string ("host=/tmp/x dbname=kw user=kw") or URI.
  explicit PgConnection(const std::string& conninfo);
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Statements without parameters, several separated by ";" (schema steps, transactions).
  PgResult Exec(const std::string& sql);
  // One statement; raises EPgError when the server refuses it.
  PgResult Run(const std::string& sql, const PgParams& params = {});
  bool IsOpen() const { return PQstatus(FConn.get()) == CONNECTION_OK; }
  bool InTransaction() const { return PQtransactionStatus(FConn.get()) != PQTRANS_IDLE; }

  // BEGIN … COMMIT; rolled back when it goes uncommitted.
  class Transaction {
   public:
    explicit Transaction(PgConnection& connection);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void Commit();

   private:
    PgConnection& FConnection;
    bool FOpen = true;
  };

 private:
  PgResult Checked(PGresult* result);
  struct Finish {
    void operator()(PGconn* conn) const { PQfinish(conn); }
  };
  std::unique_ptr<PGconn, Finish> FConn;
  std::unordered_map<std::string, std::string> FPrepared;  // statement text -> its name
};
