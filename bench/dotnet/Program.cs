using BenchmarkDotNet.Running;

BenchmarkSwitcher.FromAssembly(typeof(Kivrel.Bench.CallOverhead).Assembly).Run(args);
