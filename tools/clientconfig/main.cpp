// Enciphers the client configuration source (readable JSON) into the
// resource the app reads, or deciphers a resource for inspection, with the
// DES key and IV of the "DESKey" resource.
//
//   clientconfig [--assets DIR] encipher SOURCE.json RESOURCE.txt
//   clientconfig [--assets DIR] decipher RESOURCE.txt
//
// The assets (for the key) are found from the executable, as the app finds
// them, unless --assets names them.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/ToolAssets.h"
#include "framework/storage/CryptoUtil.h"
#include "json/JToken.h"
#include "runtime/res/ResManager.h"

namespace {

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int Usage() {
  std::cerr << "usage: clientconfig [--assets DIR] encipher SOURCE.json RESOURCE.txt\n"
               "       clientconfig [--assets DIR] decipher RESOURCE.txt\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  xq::runtime::ResPaths paths = xq::runtime::ResPaths::FromEnvironment();
  if (!args.empty() && args[0] == "--assets") {
    if (args.size() < 2) {
      std::cerr << "clientconfig: --assets needs a folder\n";
      return 2;
    }
    paths.assetsDir = args[1];
    args.erase(args.begin(), args.begin() + 2);
  } else if (std::string found = xq::tools::FindToolAssets(XQ_BUILD_TREE_ASSETS); !found.empty()) {
    paths.assetsDir = found;
  }
  xq::runtime::ResManager::Reset(paths);
  if (args.empty()) return Usage();

  if (args[0] == "encipher" && args.size() == 3) {
    std::string source;
    if (!ReadFile(args[1], source)) {
      std::cerr << "cannot read " << args[1] << "\n";
      return 1;
    }
    // Only a JSON object is a configuration; refuse anything else here rather
    // than ship a resource the app would read as empty.
    if (!xq::json::JObject::OptParse(source, nullptr)) {
      std::cerr << args[1] << " is not a JSON object\n";
      return 1;
    }
    auto cipher = xq::framework::DESUtil::DefaultEncrypt(source);
    if (!cipher) {
      std::cerr << "cannot encipher: the DESKey resource is missing or invalid\n";
      return 1;
    }
    std::ofstream out(args[2], std::ios::binary | std::ios::trunc);
    out << *cipher;
    if (!out) {
      std::cerr << "cannot write " << args[2] << "\n";
      return 1;
    }
    return 0;
  }
  if (args[0] == "decipher" && args.size() == 2) {
    std::string resource;
    if (!ReadFile(args[1], resource)) {
      std::cerr << "cannot read " << args[1] << "\n";
      return 1;
    }
    while (!resource.empty() && (resource.back() == '\n' || resource.back() == '\r'))
      resource.pop_back();
    auto text = xq::framework::DESUtil::DefaultDecrypt(resource);
    if (!text) {
      std::cerr << "cannot decipher " << args[1] << "\n";
      return 1;
    }
    std::cout << *text;
    return 0;
  }
  return Usage();
}
