/**
 * A file's own sport text ("running", "trail_running", FIT's numbers "1", "2", "9") as one of the stored
 * sport types. The first matching rule wins.
 *
 * @example
 *   normalizeSportType('indoor_cycling') === 'VirtualRide'; normalizeSportType('yoga') === 'Workout'
 */
const rules: [(text: string) => boolean, string][] = [
  [(s) => s.includes('trail') && s.includes('run'), 'TrailRun'],
  [(s) => s.includes('run') || s === '1' || s === '9', 'Run'],
  [(s) => s.includes('virtualride') || s.includes('indoorcycl'), 'VirtualRide'],
  [(s) => s.includes('mountain'), 'MountainBikeRide'],
  [(s) => s.includes('gravel'), 'GravelRide'],
  [(s) => ['bik', 'cycl', 'ride'].some((part) => s.includes(part)) || s === '2', 'Ride'],
  [(s) => s.includes('swim'), 'Swim'],
  [(s) => s.includes('walk'), 'Walk'],
  [(s) => s.includes('hik'), 'Hike'],
  [(s) => ['strength', 'training', 'weight'].some((part) => s.includes(part)), 'WeightTraining'],
];

export function normalizeSportType(sport: string | null | undefined): string {
  const text = (sport ?? '').toLowerCase().replace(/[\s_-]/g, '');
  return rules.find(([matches]) => matches(text))?.[1] ?? 'Workout';
}
