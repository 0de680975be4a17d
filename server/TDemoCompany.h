#pragma once
// Fills a company database with a realistic demo company: two companies, twenty users with
// their rights, the assembly-order report's program master, footers and sign-offs, a few
// thousand assembly orders over the last two years, system settings and information, log-ins
// with known passwords (Logins), and the message texts the report forms show, in simplified Chinese, traditional Chinese and English.
// The same seed number always gives the same data (apart from the dates, which end today).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "TPasswordHash.h"

class TCompanyStorage;

class TDemoCompany {
 public:
  struct Options {
    int Orders = 3000;
    uint32_t Seed = 20260101;
    double Today = 0;  // the last day of the orders; 0 means today
    // The least cost keeps the many test databases quick to make; the seed program hashes at the
    // interactive cost unless told otherwise.
    TPasswordHash::TCost PasswordCost = TPasswordHash::TCost::Minimum;
  };

  // The demo users' codes and their known passwords.
  static std::vector<std::pair<std::string, std::string>> Logins();

  explicit TDemoCompany(Options options) : FOptions(options) {}
  void Fill(TCompanyStorage& store) const;

 private:
  void AddCompanies(TCompanyStorage& store) const;
  void AddUsers(TCompanyStorage& store) const;
  void AddProgram(TCompanyStorage& store) const;
  void AddFootersAndSignOffs(TCompanyStorage& store) const;
  void AddOrders(TCompanyStorage& store) const;
  void AddMessages(TCompanyStorage& store) const;

  Options FOptions;
};
