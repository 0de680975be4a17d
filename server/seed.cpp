// seed: creates a demo company database.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "TCompanyStorageOpener.h"
#include "TDemoCompany.h"

int main(int argc, char** argv) {
  CLI::App app{"Creates a demo company database: companies, users and rights, the assembly-order "
               "report's settings, footers and sign-offs, assembly orders and message texts."};
  std::string database;
  TDemoCompany::Options options;
  bool force = false;
  bool fastHashes = false;
  app.set_version_flag("--version", std::string("seed ") + KW_VERSION_TEXT);
  app.add_option("-d,--database,--db", database,
                 "database file to create, or a PostgreSQL connection string (postgresql://… or "
                 "\"host=… dbname=…\") of an existing, empty database")
      ->required();
  app.add_option("--orders", options.Orders, "number of assembly orders")->capture_default_str()->check(CLI::Range(0, 500000));
  app.add_option("--seed", options.Seed, "random seed of the demo data")->capture_default_str();
  app.add_flag("-f,--force", force, "replace an existing file (SQLite only)");
  app.add_flag("--fast-password-hashes", fastHashes, "hash the passwords at the least cost (tests only)");
  CLI11_PARSE(app, argc, argv);
  try {
    // The engine is decided by the location alone. Only a file path can be checked for existence
    // and replaced; a PostgreSQL database must already exist and be empty.
    bool postgres = TCompanyStorageOpener::IsPostgres(database);
    if (!postgres && std::filesystem::exists(database)) {
      if (!force) {
        std::cerr << "seed: " << database << " exists; use --force to replace it" << std::endl;
        return 1;
      }
      // Removes the file together with SQLite's write-ahead log and shared-memory files, so the
      // new database cannot pick up a stale log. A file that is missing is skipped.
      for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(database + suffix);
    }
    // The cheapest hashes are used only with --fast-password-hashes; otherwise the cost is the
    // interactive one.
    options.PasswordCost = fastHashes ? TPasswordHash::TCost::Minimum : TPasswordHash::TCost::Interactive;
    // true lets Open create the SQLite file.
    std::unique_ptr<TCompanyStorage> store = TCompanyStorageOpener::Open(database, true);
    // A second fill of a PostgreSQL database would collide with its rows halfway: refuse it whole.
    if (postgres && store->CompanyExists("KWT01")) {
      std::cerr << "seed: the database already holds the demo companies; seed an empty database" << std::endl;
      return 1;
    }
    // Fills companies, users, rights and the requested number of orders, from 0 to 500000, through
    // the storage interface.
    TDemoCompany(options).Fill(*store);
    std::cerr << "seed: wrote " << (postgres ? std::string("the PostgreSQL database") : database) << " with " << options.Orders << " assembly orders" << std::endl;
    std::cout << "demo log-ins (user, password), companies KWT01 and KWT02:" << std::endl;
    // The log-ins go to stdout, while status and errors go to stderr, so the list can be captured
    // on its own.
    for (const auto& [user, password] : TDemoCompany::Logins()) std::cout << "  " << user << " " << password << std::endl;
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "seed: " << e.what() << std::endl;
    return 1;
  }
}
