using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;
using Xunit;

namespace Kivrel.Tests;

/// <summary>Every operation called from C# gives the same bytes, results, out values and
/// progress reports as the same call through the C++ library (the reference program).</summary>
public class SameBytesTests
{
    private static readonly Lazy<Dictionary<string, string>> Reference = new(RunReference);

    private static Dictionary<string, string> RunReference()
    {
        string program = Environment.GetEnvironmentVariable("KIVREL_REFERENCE")
            ?? Path.Combine(Paths.DotnetDir(), "artifacts", "reference", "kivrel-reference");
        Assert.True(File.Exists(program), $"{program} is missing: run dotnet/build-native.sh first");
        using var process = Process.Start(new ProcessStartInfo(program) { RedirectStandardOutput = true })!;
        string output = process.StandardOutput.ReadToEnd();
        process.WaitForExit();
        Assert.Equal(0, process.ExitCode);
        return output.Split('\n', StringSplitOptions.RemoveEmptyEntries)
            .Select(line => line.Split(' '))
            .ToDictionary(f => $"{f[0]} {f[1]}", f => f[2]);
    }

    public static IEnumerable<object[]> Cases() =>
        from c in SameBytesCases.All
        from bits in new[] { 24, 32 }
        select new object[] { c.Id, bits };

    [Theory]
    [MemberData(nameof(Cases))]
    public void SameAsTheCppLibrary(string id, int bits)
    {
        var format = bits == 24 ? PixelFormat.Format24bppRgb : PixelFormat.Format32bppArgb;
        var run = SameBytesCases.All.Single(c => c.Id == id).Run;
        KivrelRuntime.SeedRandom(1);
        ulong hash = run(format);
        Assert.Equal(Reference.Value[$"{id} {bits}"], hash.ToString("x16"));
    }

    [Fact]
    public void EveryOperationOfTheReferenceIsCalled()
    {
        Assert.Equal(Reference.Value.Count, SameBytesCases.All.Length * 2);
    }
}
