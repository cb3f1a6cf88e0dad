/**
 * Benchmark of activity-file parsing, run on its own (not part of `npm test`):
 *
 *   cd ui && npx vite-node bench/parse-fit.ts
 *
 * It generates a 2-hour 1 Hz FIT run and a batch of 500 FIT runs (20 to 89 minutes), then times the
 * engine's parse, parse + summary (what an import does) and parse + metrics (what the metrics cache does)
 * beside a bare `Decoder.read` of the same bytes, the floor any FIT reader on this decoder can reach.
 * GPX and TCX files of the same 2-hour track show what the tag scanner costs.
 */
import { Decoder, Stream } from '@garmin/fitsdk';
import { buildFit, fitStart, steadySamples } from '../engine/files/fixtures/fitBuilder';
import { gpxDocument, northwardPoints, tcxDocument } from '../engine/files/fixtures/textTracks';
import { parseActivityFile } from '../engine/files/parse';
import { summarizeActivityFile } from '../engine/files/summary';
import { computeActivityMetrics } from '../engine/metrics/activityMetrics';

function runFit(durationS: number): Uint8Array {
  return buildFit({ start: fitStart, samples: steadySamples(durationS, 3, 150), sport: 'running', localOffsetS: 3600 });
}

/** Median milliseconds of `runs` calls after `warmup` unmeasured ones. */
async function medianMs(work: () => unknown, runs: number, warmup = 2): Promise<number> {
  for (let i = 0; i < warmup; i++) await work();
  const times: number[] = [];
  for (let i = 0; i < runs; i++) {
    const begin = performance.now();
    await work();
    times.push(performance.now() - begin);
  }
  times.sort((a, b) => a - b);
  return times[times.length >> 1];
}

const bareRead = (bytes: Uint8Array) => new Decoder(Stream.fromByteArray(bytes)).read({ convertDateTimesToDates: true });

function row(label: string, ms: number, records: number, files = 1): string {
  const perSecond = Math.round((records / ms) * 1000).toLocaleString('en-US');
  return `${label.padEnd(34)} ${ms.toFixed(1).padStart(9)} ms  ${(ms / files).toFixed(2).padStart(8)} ms/file  ${perSecond.padStart(12)} records/s`;
}

async function singleRun(): Promise<void> {
  const fit = runFit(7200);
  const records = 7201;
  const points = northwardPoints(records, fitStart.toISOString(), (i) => ({ hr: 150, ele: 100 + (i % 60) }));
  const gpx = new TextEncoder().encode(gpxDocument(points));
  const tcx = new TextEncoder().encode(tcxDocument([{ startTime: fitStart.toISOString(), distanceM: 0, timerS: 7200, points }]));
  console.log(`2-hour 1 Hz run: ${records} records; FIT ${fit.length} bytes, GPX ${gpx.length}, TCX ${tcx.length}`);
  console.log(row('FIT bare Decoder.read (floor)', await medianMs(() => bareRead(fit), 15), records));
  console.log(row('FIT parseActivityFile', await medianMs(() => parseActivityFile(fit), 15), records));
  console.log(row('FIT parse + summary', await medianMs(async () => summarizeActivityFile(await parseActivityFile(fit)), 15), records));
  console.log(row('FIT parse + metrics', await medianMs(async () => computeActivityMetrics(await parseActivityFile(fit)), 15), records));
  console.log(row('GPX parse + summary', await medianMs(async () => summarizeActivityFile(await parseActivityFile(gpx)), 15), records));
  console.log(row('TCX parse + summary', await medianMs(async () => summarizeActivityFile(await parseActivityFile(tcx)), 15), records));
}

async function batch(): Promise<void> {
  // 50 distinct runs, each parsed ten times: encoding 500 files would take longer than the benchmark.
  const distinct = Array.from({ length: 50 }, (_, i) => runFit(1200 + ((i * 37) % 70) * 60));
  const files = Array.from({ length: 500 }, (_, i) => distinct[i % 50]);
  let records = 0;
  for (const bytes of files) records += (await parseActivityFile(bytes)).records.length;
  const bytes = files.reduce((sum, f) => sum + f.length, 0);
  console.log(`\nbatch of 500 FIT runs: ${records} records, ${(bytes / 1e6).toFixed(1)} MB`);
  console.log(row('bare Decoder.read (floor)', await medianMs(() => files.forEach(bareRead), 3, 1), records, 500));
  console.log(row('parse + summary (import)', await medianMs(async () => {
    for (const f of files) summarizeActivityFile(await parseActivityFile(f));
  }, 3, 1), records, 500));
  console.log(row('parse + metrics (metrics cache)', await medianMs(async () => {
    for (const f of files) computeActivityMetrics(await parseActivityFile(f));
  }, 3, 1), records, 500));
}

await singleRun();
await batch();
