/**
 * FIT reader over Garmin's FIT SDK decoder, which reads the file once its compressed-timestamp messages
 * are written out as normal ones. Dates come back as instants; everything else keeps the decoder's
 * defaults (scale and offset applied, enumerations as text, heart-rate messages merged into records). A
 * file cut short is used as far as it decoded; a file whose bytes no longer match its CRC, or whose device
 * totals no person or bicycle produces, is refused, and a sample's value beyond what one can record is
 * left out like a missing one.
 *
 * The SDK is a third of the page's code and only a FIT file needs it, so it is read when the first one is
 * parsed: it holds back neither the page's start nor its memory until then.
 */
import type { Decoder } from '@garmin/fitsdk';
import type { FileLap, FileTotals, ParsedActivity, TrackPoint } from './types';
import { finiteOrNull } from './types';
import { expandCompressedTimestamps } from './fitTimestamps';
import { implausibleTotal, type Measure, plausibleOrNull } from './plausible';
import { glitchFreeTrack } from './track';

type Message = Record<string, unknown>;

/** Seconds between the Unix epoch and the FIT epoch, 1989-12-31T00:00:00Z. */
export const fitEpochOffsetS = 631_065_600;
/** A FIT time below this many seconds counts from when the device was switched on, not from the FIT epoch. */
const firstAbsoluteFitTimeS = 0x10000000;
/** No place is further than 14 hours from UTC. */
const maxLocalOffsetS = 14 * 3600;

const dateOf = (value: unknown): Date | null =>
  value instanceof Date && !Number.isNaN(value.getTime()) ? value : null;

const first = (...values: unknown[]): number | null => {
  for (const value of values) {
    const number = finiteOrNull(value);
    if (number !== null) return number;
  }
  return null;
};

/** The first finite value, kept only when a person or a bicycle could have recorded it. */
const measured = (measure: Measure, ...values: unknown[]): number | null => plausibleOrNull(measure, first(...values));

let fitSdk: Promise<typeof import('@garmin/fitsdk')> | null = null;

async function decode(bytes: Uint8Array): Promise<{ messages: Record<string, Message[] | undefined>; errors: Error[] }> {
  const { CrcCalculator, Decoder, Stream } = await (fitSdk ??= import('@garmin/fitsdk'));
  let decoder: Decoder;
  try {
    decoder = new Decoder(Stream.fromByteArray(expandCompressedTimestamps(bytes, CrcCalculator.calculateCRC)));
    if (!decoder.isFIT()) throw new Error('not FIT');
  } catch {
    throw new Error('not a FIT file');
  }
  const { messages, errors } = decoder.read({ convertDateTimesToDates: true });
  return { messages: messages as unknown as Record<string, Message[] | undefined>, errors };
}

function toPoint(record: Message, relative: (value: unknown) => number): TrackPoint {
  return {
    t: relative(record.timestamp),
    distanceM: measured('distanceM', record.distance),
    speedMps: measured('speedMps', record.enhancedSpeed, record.speed),
    hr: measured('hr', record.heartRate),
    altitudeM: measured('altitudeM', record.enhancedAltitude, record.altitude),
    cadence: measured('cadence', record.cadence),
    power: measured('power', record.power),
  };
}

function toLap(lap: Message, relative: (value: unknown) => number): FileLap {
  return {
    startT: relative(lap.startTime),
    distanceM: measured('distanceM', lap.totalDistance) ?? 0,
    timerS: measured('timeS', lap.totalTimerTime) ?? 0,
    avgHr: measured('hr', lap.avgHeartRate),
    avgSpeedMps: measured('speedMps', lap.enhancedAvgSpeed, lap.avgSpeed),
  };
}

function toTotals(session: Message): FileTotals {
  return {
    distanceM: first(session.totalDistance),
    timerS: first(session.totalTimerTime),
    elapsedS: first(session.totalElapsedTime),
    ascentM: first(session.totalAscent),
    avgHr: first(session.avgHeartRate),
    maxHr: first(session.maxHeartRate),
    avgCadence: first(session.avgRunningCadence, session.avgCadence),
  };
}

// The activity message's local timestamp is either an instant or, undecoded, seconds since the FIT epoch
// counted in local time; both give the offset of local time from UTC.
function recordedOffset(activity: Message | undefined): number | null {
  const utc = dateOf(activity?.timestamp);
  if (!activity || !utc) return null;
  const local = activity.localTimestamp;
  const localDate = dateOf(local);
  if (localDate) return Math.round((localDate.getTime() - utc.getTime()) / 1000);
  if (typeof local === 'number' && Number.isFinite(local)) {
    return Math.round(local + fitEpochOffsetS - utc.getTime() / 1000);
  }
  return null;
}

// A local timestamp further from UTC than any time zone (0, as some devices write, gives 27 years) tells
// nothing about where the activity was: its start is then given in UTC rather than in a made-up zone.
function localOffset(activity: Message | undefined): number | null {
  const offset = recordedOffset(activity);
  return offset === null || Math.abs(offset) <= maxLocalOffsetS ? offset : 0;
}

const isAbsolute = (date: Date) => date.getTime() / 1000 - fitEpochOffsetS >= firstAbsoluteFitTimeS;

/**
 * When the activity started: its first record's time, or, from a device that counts time from when it
 * was switched on, the file's creation time when that one is a date. Such a file without a date is
 * refused: it would be stored on the last day of 1989.
 */
function startOf(firstRecord: Date | null, fileId: Message | undefined): Date | null {
  if (!firstRecord || isAbsolute(firstRecord)) return firstRecord;
  const created = dateOf(fileId?.timeCreated);
  if (created && isAbsolute(created)) return created;
  throw new Error('unreadable FIT file: its clock counts from when the device was switched on, and it holds no date');
}

export async function parseFit(bytes: Uint8Array): Promise<ParsedActivity> {
  const { messages, errors } = await decode(bytes);
  const records = messages.recordMesgs ?? [];
  // Bytes that changed after the device wrote them decode into values nobody measured.
  const damaged = errors.find((error) => error.message.endsWith('CRC error'));
  if ((errors.length > 0 && records.length === 0) || damaged) {
    throw new Error(`unreadable FIT file: ${(damaged ?? errors[0]).message}`);
  }
  const firstRecord = dateOf(records[0]?.timestamp);
  const start = startOf(firstRecord, messages.fileIdMesgs?.[0]);
  const relative = (value: unknown) => {
    const date = dateOf(value);
    return firstRecord && date ? Math.round((date.getTime() - firstRecord.getTime()) / 1000) : 0;
  };
  const session = messages.sessionMesgs?.[0];
  const sport = typeof session?.sport === 'string' ? session.sport : null;
  const parsed: ParsedActivity = {
    sport,
    start,
    ...glitchFreeTrack(records.map((record) => toPoint(record, relative)), sport),
    laps: (messages.lapMesgs ?? []).map((lap) => toLap(lap, relative)),
    localOffsetS: localOffset(messages.activityMesgs?.[0]),
  };
  if (session) {
    const totals = toTotals(session);
    const implausible = implausibleTotal(totals);
    if (implausible !== null) throw new Error(`unreadable FIT file: ${implausible}`);
    parsed.totals = totals;
  }
  if (errors.length > 0) parsed.damage = `unreadable FIT file: ${errors[0].message}`;
  return parsed;
}
