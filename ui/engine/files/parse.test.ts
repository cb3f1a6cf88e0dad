import { describe, expect, it } from 'vitest';
import { steadyRunFit } from './fixtures/fitBuilder';
import { gpxDocument, northwardPoints, tcxDocument } from './fixtures/textTracks';
import { detectFileFormat, parseActivityFile } from './parse';
import { summarizeActivityFile } from './summary';

const text = (s: string) => new TextEncoder().encode(s);

async function gzip(s: string): Promise<Uint8Array> {
  const stream = new Blob([s]).stream().pipeThrough(new CompressionStream('gzip'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}
const gpx = gpxDocument(northwardPoints(3, '2024-03-05T06:00:00Z'));
const tcx = tcxDocument([{ startTime: '2024-03-05T06:00:00Z', distanceM: 0, timerS: 0, points: northwardPoints(3, '2024-03-05T06:00:00Z') }]);

describe('detectFileFormat', () => {
  it.each([
    ['FIT', steadyRunFit(10), 'fit'],
    ['GPX', text(gpx), 'gpx'],
    ['TCX', text(tcx), 'tcx'],
    ['lower-case tcx root', text('<?xml version="1.0"?><trainingcenterdatabase>'), 'tcx'],
    ['gpx root with a line break', text('<GPX\nversion="1.1">'), 'gpx'],
    ['a gpx-like word', text('<gpxdata>'), null],
    ['GPX root past 2,048 bytes', text(`${' '.repeat(2048)}<gpx>`), null],
    ['too short', text('.FIT'), null],
  ])('%s', (_name, bytes, format) => {
    expect(detectFileFormat(bytes)).toBe(format);
  });
});

describe('parseActivityFile', () => {
  it('parses each format', async () => {
    expect((await parseActivityFile(steadyRunFit(10))).records).toHaveLength(11);
    expect((await parseActivityFile(text(gpx))).records).toHaveLength(3);
    expect((await parseActivityFile(text(tcx))).records).toHaveLength(3);
  });

  it('rejects a gzip-compressed file passed without decompression', async () => {
    const bytes = await gzip(gpx);
    expect(detectFileFormat(bytes)).toBeNull();
    await expect(parseActivityFile(bytes)).rejects.toThrow('not a FIT, GPX or TCX file');
  });

  // Files garbled into thousands of unclosed tags: the reader gets through them at once and finds no sample,
  // so summing up fails as for any file without a readable time.
  it.each([
    ['GPX of unclosed <time tags', `<gpx version="1.1"><trk><trkseg><trkpt lat="1" lon="2">${'<time '.repeat(5000)}</gpx>`],
    ['TCX of unclosed <Time tags', `<TrainingCenterDatabase><Activity Sport="Running"><Trackpoint>${'<Time '.repeat(5000)}</TrainingCenterDatabase>`],
    ['TCX of unclosed <Activity tags', `<TrainingCenterDatabase>${'<Activity Sport="Running" '.repeat(5000)}</TrainingCenterDatabase>`],
  ])('reads a damaged %s as a file without samples', async (_, damaged) => {
    const parsed = await parseActivityFile(text(damaged));
    expect(parsed.records).toEqual([]);
    expect(() => summarizeActivityFile(parsed)).toThrow('the file has no start time');
  });

  // An 8 km run cut after its first points would read as a short, whole run.
  it.each([
    ['GPX', gpx, 'GPX'],
    ['TCX', tcx, 'TCX'],
    ['GPX whose root closes with a prefix', gpx.replace('</gpx>', '</g:gpx >'), 'GPX'],
  ])('refuses a %s file cut short, and reads it whole', async (_name, whole, format) => {
    const cut = whole.slice(0, whole.lastIndexOf('</'));
    await expect(parseActivityFile(text(cut))).rejects.toThrow(`the file is cut short: its ${format} document does not close`);
    await expect(parseActivityFile(text(cut.slice(0, cut.length / 2)))).rejects.toThrow('cut short');
    expect((await parseActivityFile(text(whole))).records).toHaveLength(3);
  });
});
