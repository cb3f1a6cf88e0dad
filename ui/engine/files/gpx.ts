/**
 * GPX reader: track points with time, position and the common extension values; no laps, no totals. The
 * points are taken in time order, whatever order the file lists its tracks and segments in.
 */
import { boundedSample } from './plausible';
import { CoordinateDistance, fillSpeeds, glitchFreeTrack } from './track';
import {
  elements,
  openingTag,
  parseTime,
  readFirstNumber,
  readNumber,
  readNumericAttribute,
  readText,
  requireClosedDocument,
} from './tagScanner';
import type { ParsedActivity, TrackPoint } from './types';

function trackSport(text: string): string | null {
  const track = /<(?:\w+:)?trk\b/i.exec(text);
  if (!track) return null;
  const type = /<(?:\w+:)?type>([^<]*)</i.exec(text.slice(track.index));
  const sport = type ? type[1].trim() : '';
  return sport === '' ? null : sport;
}

/** The points that have a time, earliest first; points of one time keep the file's order. */
function timedPoints(text: string): { time: Date; point: string }[] {
  const timed: { time: Date; point: string }[] = [];
  for (const point of elements(text, 'trkpt', true)) {
    const time = parseTime(readText(point, 'time'));
    if (time) timed.push({ time, point });
  }
  return timed.sort((a, b) => a.time.getTime() - b.time.getTime());
}

export function parseGpx(text: string): ParsedActivity {
  requireClosedDocument(text, 'gpx', 'GPX');
  const timed = timedPoints(text);
  const start = timed[0]?.time ?? null;
  const startMs = start?.getTime() ?? 0;
  const distance = new CoordinateDistance();
  const records: TrackPoint[] = timed.map(({ time, point }) => {
    const tag = openingTag(point);
    return boundedSample({
      t: Math.round((time.getTime() - startMs) / 1000),
      distanceM: distance.add(readNumericAttribute(tag, 'lat'), readNumericAttribute(tag, 'lon')),
      speedMps: readNumber(point, 'speed'),
      hr: readFirstNumber(point, 'hr', 'heartrate'),
      altitudeM: readNumber(point, 'ele'),
      cadence: readFirstNumber(point, 'cad', 'cadence'),
      power: readFirstNumber(point, 'power', 'PowerInWatts'),
    });
  });
  const sport = trackSport(text);
  const track = glitchFreeTrack(records, sport);
  return { sport, start, ...track, records: fillSpeeds(track.records), laps: [], localOffsetS: null };
}
