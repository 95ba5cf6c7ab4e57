using System;
using System.Diagnostics;
using System.IO;
using Xunit;

namespace Kivrel.Tests;

/// <summary>The package from <c>dotnet pack</c>, installed from a folder into a new console
/// project, runs with no further step (no DllNotFoundException on Linux).</summary>
public class PackageTests
{
    private static (int Code, string Output) Run(string directory, string arguments, string packagesCache)
    {
        var info = new ProcessStartInfo("dotnet", arguments)
        {
            WorkingDirectory = directory,
            RedirectStandardOutput = true,
            RedirectStandardError = true,
        };
        info.Environment["NUGET_PACKAGES"] = packagesCache;
        info.Environment["DOTNET_CLI_TELEMETRY_OPTOUT"] = "1";
        info.Environment["DOTNET_NOLOGO"] = "1";
        info.Environment["DOTNET_SKIP_FIRST_TIME_EXPERIENCE"] = "1";
        // Nothing of this tree's build leaks into the new project.
        info.Environment.Remove("KivrelNativeDir");
        using var process = Process.Start(info)!;
        var stderr = process.StandardError.ReadToEndAsync();
        string output = process.StandardOutput.ReadToEnd();
        process.WaitForExit();
        return (process.ExitCode, output + stderr.Result);
    }

    [Fact]
    public void PackageRunsInAFreshConsoleProject()
    {
        string feed = Environment.GetEnvironmentVariable("KIVREL_PACKAGE_DIR")
            ?? Path.Combine(Paths.DotnetDir(), "artifacts", "packages");
        // The package of the library these tests run against.
        string version = KivrelRuntime.Version;
        string package = Path.Combine(feed, $"Kivrel.{version}.nupkg");
        Assert.True(File.Exists(package), $"{package} is missing: run dotnet pack dotnet/Kivrel first");

        string root = Directory.CreateTempSubdirectory("kivrel-package-").FullName;
        try
        {
            string app = Path.Combine(root, "app");
            Directory.CreateDirectory(app);
            File.WriteAllText(Path.Combine(root, "nuget.config"), $"""
                <?xml version="1.0" encoding="utf-8"?>
                <configuration>
                  <packageSources>
                    <clear />
                    <add key="local" value="{feed}" />
                  </packageSources>
                </configuration>
                """);
            File.WriteAllText(Path.Combine(app, "app.csproj"), $"""
                <Project Sdk="Microsoft.NET.Sdk">
                  <PropertyGroup>
                    <OutputType>Exe</OutputType>
                    <TargetFramework>net10.0</TargetFramework>
                  </PropertyGroup>
                  <ItemGroup>
                    <PackageReference Include="Kivrel" Version="{version}" />
                  </ItemGroup>
                </Project>
                """);
            File.WriteAllText(Path.Combine(app, "Program.cs"), """
                using Kivrel;
                var ops = new ClassBitmapFunctions1();
                using var bmp = new Bitmap(3, 2, PixelFormat.Format24bppRgb);
                int status = ops.NegativeBitmap(bmp);
                System.Console.WriteLine($"status {status} first byte {bmp.GetRow(1)[0]} version {KivrelRuntime.Version}");
                """);
            string cache = Path.Combine(root, "packages");
            var (code, output) = Run(app, "run -c Release", cache);
            Assert.True(code == 0, output);
            Assert.Contains($"status 0 first byte 255 version {KivrelRuntime.Version}", output);
        }
        finally
        {
            Directory.Delete(root, recursive: true);
        }
    }
}
