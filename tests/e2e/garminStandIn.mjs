// A stand-in for Garmin's personal API on 127.0.0.1, which real-window builds reach when the program is
// started with PACELOOM_E2E_GARMIN_ORIGIN set to its origin: the token route takes one key, the activity
// list answers the activities whose local start falls in the asked window, the three health routes answer
// the given days, the download route the activity files it has, and a route may be told to fail. Every
// request is kept for the test to read.
import { createServer } from 'node:http';

const tokenPath = '/personalapitoken-service/personal-api/personal-api-key/token';
const activitiesPath = '/activitylist-service/activities/search/activities';
const summariesPath = '/usersummary-service/v2/dailysummaries';
const sleepPath = '/sleep-service/sleep/dailySleepSummariesByDate';
const hrvPrefix = '/hrv-service/hrv/daily/';
const filePrefix = '/download-service/files/activity/';
const token = 'stand-in-token';

/** An activity of the list as Garmin answers it: a run unless `fields` say otherwise. */
export function garminActivity(fields) {
  return {
    activityId: 1000,
    activityName: 'Morning Run',
    startTimeLocal: '2026-01-05 07:00:00',
    activityType: { typeKey: 'running' },
    distance: 10000,
    duration: 3000,
    movingDuration: 2950,
    elapsedDuration: 3050,
    averageHR: 148,
    maxHR: 172,
    ...fields,
  };
}

/** A day of health as Garmin's three routes split it: resting heart rate, HRV and sleep. */
export function garminHealthDay(date, { restingHr = 48, hrv = 60, sleepS = 7.5 * 3600 } = {}) {
  return {
    hrv: { calendarDate: date, lastNightAvg: hrv, weeklyAvg: hrv + 2, status: 'BALANCED', baseline: { balancedLow: hrv - 8, balancedUpper: hrv + 10 } },
    summary: { calendarDate: date, heartRate: { restingValue: restingHr }, bodyBattery: { maxValue: 80, minValue: 20 }, stress: { avgLevel: 30 } },
    sleep: { calendarDate: date, sleepTimeSeconds: sleepS, sleepScores: { overall: { value: 80 } } },
  };
}

const inWindow = (date, query) => (!query.get('startDate') || date >= query.get('startDate')) && (!query.get('endDate') || date <= query.get('endDate'));

function answer(response, status, body) {
  response.writeHead(status, { 'Content-Type': 'application/json' });
  response.end(typeof body === 'string' ? body : JSON.stringify(body));
}

/**
 * Starts the stand-in; `key` is the one key the token route accepts. `activities` and `health` (from
 * garminActivity and garminHealthDay) may be replaced later through the answered object, `files` maps an
 * activity id to the bytes of its file (any other is not found), and `failing` maps a path prefix to the
 * HTTP status that route answers instead.
 */
export async function startGarminStandIn({ key, activities = [], health = [], files = new Map(), failing = {} }) {
  const state = { activities, health, files, failing, requests: [] };
  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const path = url.pathname;
    state.requests.push(`${request.method} ${path}${url.search}`);
    request.resume();
    const failure = Object.entries(state.failing).find(([prefix]) => path.startsWith(prefix));
    if (failure) return answer(response, failure[1], { message: 'stand-in failure' });
    if (path === tokenPath && request.method === 'POST') {
      return request.headers.authorization === `ApiKey ${key}` ? answer(response, 200, { access_token: token }) : answer(response, 401, { message: 'bad key' });
    }
    if (request.headers.authorization !== `Bearer ${token}`) return answer(response, 401, { message: 'no token' });
    const days = (part) => state.health.filter((day) => inWindow(day[part].calendarDate, url.searchParams)).map((day) => day[part]);
    if (path === activitiesPath) {
      if (Number(url.searchParams.get('start') ?? 0) > 0) return answer(response, 200, []);
      return answer(response, 200, state.activities.filter((activity) => inWindow(activity.startTimeLocal.slice(0, 10), url.searchParams)));
    }
    if (path.startsWith(hrvPrefix)) {
      const [first, last] = path.slice(hrvPrefix.length).split('/');
      const window = new URLSearchParams({ startDate: first, endDate: last });
      return answer(response, 200, { hrvSummaries: state.health.filter((day) => inWindow(day.hrv.calendarDate, window)).map((day) => day.hrv) });
    }
    if (path === summariesPath) return answer(response, 200, { data: days('summary') });
    if (path === sleepPath) return answer(response, 200, days('sleep'));
    if (path.startsWith(filePrefix)) {
      const file = state.files.get(path.slice(filePrefix.length));
      if (!file) return answer(response, 404, { message: 'no file' });
      response.writeHead(200, { 'Content-Type': 'application/octet-stream' });
      return response.end(Buffer.from(file));
    }
    return answer(response, 404, { message: 'no such route' });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    state,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
