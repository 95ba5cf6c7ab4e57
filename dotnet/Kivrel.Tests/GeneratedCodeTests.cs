using System.Diagnostics;
using System.IO;
using Xunit;

namespace Kivrel.Tests;

public class GeneratedCodeTests
{
    /// <summary>The declarations, methods, blend modes and reference cases are what the
    /// operation table gives today (python3 dotnet/generate.py rewrites them).</summary>
    [Fact]
    public void GeneratedFilesMatchTheOperationTable()
    {
        var info = new ProcessStartInfo("python3", $"\"{Path.Combine(Paths.DotnetDir(), "generate.py")}\" --check")
        {
            RedirectStandardError = true,
            RedirectStandardOutput = true,
        };
        using var process = Process.Start(info)!;
        string errors = process.StandardError.ReadToEnd();
        process.StandardOutput.ReadToEnd();
        process.WaitForExit();
        Assert.True(process.ExitCode == 0, errors);
    }
}
