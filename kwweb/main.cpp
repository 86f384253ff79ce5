// kwweb: the family of the data files as a static website. See command_line.h.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "kwweb/command_line.h"
#include "platform/real_host.h"

int main(int argc, char** argv) {
    kw::RealHost host;
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return kw::RunKwWeb(args, host, ec ? std::string(".") : here.string(), std::cout, std::cerr);
}
