/** GPX reader: track points with time, position and the common extension values; no laps, no totals. */
import { CoordinateDistance, fillSpeeds, glitchFreeTrack } from './track';
import { elements, openingTag, parseTime, readFirstNumber, readNumber, readNumericAttribute, readText } from './tagScanner';
import type { ParsedActivity, TrackPoint } from './types';

function trackSport(text: string): string | null {
  const track = /<(?:\w+:)?trk\b/i.exec(text);
  if (!track) return null;
  const type = /<(?:\w+:)?type>([^<]*)</i.exec(text.slice(track.index));
  const sport = type ? type[1].trim() : '';
  return sport === '' ? null : sport;
}

export function parseGpx(text: string): ParsedActivity {
  const records: TrackPoint[] = [];
  const distance = new CoordinateDistance();
  let start: Date | null = null;
  for (const point of elements(text, 'trkpt', true)) {
    const time = parseTime(readText(point, 'time'));
    if (!time) continue;
    start ??= time;
    const tag = openingTag(point);
    records.push({
      t: Math.round((time.getTime() - start.getTime()) / 1000),
      distanceM: distance.add(readNumericAttribute(tag, 'lat'), readNumericAttribute(tag, 'lon')),
      speedMps: readNumber(point, 'speed'),
      hr: readFirstNumber(point, 'hr', 'heartrate'),
      altitudeM: readNumber(point, 'ele'),
      cadence: readFirstNumber(point, 'cad', 'cadence'),
      power: readFirstNumber(point, 'power', 'PowerInWatts'),
    });
  }
  const sport = trackSport(text);
  const track = glitchFreeTrack(records, sport);
  return { sport, start, ...track, records: fillSpeeds(track.records), laps: [], localOffsetS: null };
}
