/**
 * Benchmark of the GPX and TCX readers on hostile input, run on its own (not part of `npm test`):
 *
 *   cd ui && npx vite-node bench/parse-text-tracks.ts
 *
 * Each shape is a damaged file made of thousands of unclosed tag fragments (the kind that once made the tag
 * scanner search to the end of the file from every fragment), grown 1×, 4× and 16×. A linear reader takes
 * about 4× and 16× the time of the 1× file; the last column shows that factor. Well-formed tracks of the
 * same sizes are timed beside them for scale.
 */
import { gpxDocument, northwardPoints, tcxDocument } from '../engine/files/fixtures/textTracks';
import { parseActivityFile } from '../engine/files/parse';

const gpxHead = '<?xml version="1.0"?>\n<gpx version="1.1" creator="bench">\n<trk><trkseg>\n';
const tcxHead = '<?xml version="1.0"?>\n<TrainingCenterDatabase>\n<Activities>\n';
const start = '2024-05-01T07:30:00Z';

/** A file of about `bytes` bytes: the head, then `fragment` repeated. */
function repeated(head: string, fragment: string, bytes: number): string {
  return head + fragment.repeat(Math.ceil(bytes / fragment.length));
}

const hostile: Record<string, (bytes: number) => string> = {
  'GPX: unclosed <time in one point': (b) => repeated(`${gpxHead}<trkpt lat="1" lon="2">`, '<time ', b),
  'GPX: unclosed <hr after a time': (b) => repeated(`${gpxHead}<trkpt lat="1" lon="2"><time>${start}</time>`, '<gpxtpx:hr ', b),
  'GPX: points of unclosed tags': (b) => repeated(gpxHead, `<trkpt lat="1" lon="2"><time>${start}</time><ele <cad </trkpt>`, b),
  'TCX: unclosed <Activity': (b) => repeated(tcxHead, '<Activity Sport="Running" ', b),
  'TCX: unclosed <Time in one point': (b) => repeated(`${tcxHead}<Activity Sport="Running"><Lap><Track><Trackpoint>`, '<Time ', b),
  'TCX: unclosed <Value in one point': (b) =>
    repeated(`${tcxHead}<Activity Sport="Running"><Lap><Track><Trackpoint><Time>${start}</Time>`, '<HeartRateBpm><Value ', b),
};

/** Well-formed tracks grown to about the same sizes. */
function soundGpx(bytes: number): string {
  const points = northwardPoints(Math.ceil(bytes / 190), start, (i) => ({ hr: 150, ele: 100 + (i % 60) }));
  return gpxDocument(points);
}
function soundTcx(bytes: number): string {
  const points = northwardPoints(Math.ceil(bytes / 330), start, (i) => ({ hr: 150, ele: 100 + (i % 60) }));
  return tcxDocument([{ startTime: start, distanceM: 0, timerS: points.length, points }]);
}

async function parseOnce(bytes: Uint8Array): Promise<void> {
  try {
    await parseActivityFile(bytes);
  } catch {
    // a damaged file may be refused; only the time counts here
  }
}

/** Median milliseconds of `runs` parses of the file, after one unmeasured parse. */
async function medianMs(bytes: Uint8Array, runs: number): Promise<number> {
  await parseOnce(bytes);
  const times: number[] = [];
  for (let i = 0; i < runs; i++) {
    const begin = performance.now();
    await parseOnce(bytes);
    times.push(performance.now() - begin);
  }
  times.sort((a, b) => a - b);
  return times[times.length >> 1];
}

const baseBytes = 175_000; // 4× is 0.7 MB and 16× is 2.8 MB, the sizes of the damaged files first reported
const encoder = new TextEncoder();

async function measure(label: string, make: (bytes: number) => string): Promise<void> {
  let firstMs = 0;
  for (const factor of [1, 4, 16]) {
    const file = encoder.encode(make(baseBytes * factor));
    const ms = await medianMs(file, 5);
    if (factor === 1) firstMs = ms;
    const growth = firstMs > 0 ? (ms / firstMs).toFixed(1) : '-';
    console.log(
      `${label.padEnd(36)} ${String(factor).padStart(2)}×  ${(file.length / 1e6).toFixed(2).padStart(6)} MB  ${ms.toFixed(1).padStart(8)} ms  ×${growth}`,
    );
  }
}

for (const [label, make] of Object.entries(hostile)) await measure(label, make);
await measure('GPX: well-formed track', soundGpx);
await measure('TCX: well-formed track', soundTcx);
