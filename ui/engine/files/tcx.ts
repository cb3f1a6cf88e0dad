/** TCX reader: track points, and laps from each lap's own header (the part before its track). */
import { boundedSample } from './plausible';
import { CoordinateDistance, fillSpeeds, glitchFreeTrack } from './track';
import {
  elements,
  openingTag,
  parseTime,
  readAttribute,
  readElement,
  readFirstNumber,
  readNumber,
  readText,
  requireClosedDocument,
} from './tagScanner';
import type { FileLap, ParsedActivity, TrackPoint } from './types';

const seconds = (from: Date, to: Date) => Math.round((to.getTime() - from.getTime()) / 1000);

function activitySport(text: string): string | null {
  const activity = /<(?:\w+:)?Activity\b[^<>]*>/i.exec(text);
  return activity ? readAttribute(activity[0], 'Sport') : null;
}

// The heart rate sits one level down: <HeartRateBpm><Value>151</Value></HeartRateBpm>.
function nestedValue(text: string, tag: string): number | null {
  const element = readElement(text, tag);
  return element === null ? null : readNumber(element, 'Value');
}

function readPoints(text: string): { start: Date | null; records: TrackPoint[] } {
  const records: TrackPoint[] = [];
  const coordinates = new CoordinateDistance();
  let start: Date | null = null;
  for (const point of elements(text, 'Trackpoint')) {
    const time = parseTime(readText(point, 'Time'));
    if (!time) continue;
    start ??= time;
    const summed = coordinates.add(readNumber(point, 'LatitudeDegrees'), readNumber(point, 'LongitudeDegrees'));
    records.push(
      boundedSample({
        t: seconds(start, time),
        distanceM: readNumber(point, 'DistanceMeters') ?? summed,
        speedMps: readNumber(point, 'Speed'),
        hr: nestedValue(point, 'HeartRateBpm'),
        altitudeM: readNumber(point, 'AltitudeMeters'),
        cadence: readFirstNumber(point, 'RunCadence', 'Cadence'),
        power: readNumber(point, 'Watts'),
      }),
    );
  }
  return { start, records };
}

function readLap(lapText: string, start: Date | null): FileLap {
  const track = /<(?:\w+:)?Track\b/i.exec(lapText);
  const header = track ? lapText.slice(0, track.index) : lapText;
  const lapStart = parseTime(readAttribute(openingTag(header), 'StartTime'));
  const distanceM = readNumber(header, 'DistanceMeters') ?? 0;
  const timerS = readNumber(header, 'TotalTimeSeconds') ?? 0;
  return {
    startT: start && lapStart ? seconds(start, lapStart) : 0,
    distanceM,
    timerS,
    avgHr: nestedValue(header, 'AverageHeartRateBpm'),
    avgSpeedMps: timerS > 0 ? distanceM / timerS : null,
  };
}

export function parseTcx(text: string): ParsedActivity {
  requireClosedDocument(text, 'TrainingCenterDatabase', 'TCX');
  const { start, records } = readPoints(text);
  const laps = [...elements(text, 'Lap')].map((lap) => readLap(lap, start));
  const sport = activitySport(text);
  const track = glitchFreeTrack(records, sport);
  return { sport, start, ...track, records: fillSpeeds(track.records), laps, localOffsetS: null };
}
