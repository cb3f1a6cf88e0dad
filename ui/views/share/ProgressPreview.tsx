import { formatDate } from '../../engine/dates/dates';
import { formatTime } from '../../engine/dates/durations';
import { intensityColors } from '../../engine/intensityClasses/classTables';
import { intensityBands } from '../../engine/model/intensity';
import type { ProgressFile, ProgressWeek } from '../../engine/share/progressFile';
import { progressTotals, shownWeeks } from '../../engine/share/readProgressFile';
import { MethodLink } from '../../methods/MethodLink';
import { blockLine } from './PlanPreview';
import { mixWords } from './shareTexts';
import { countOf, formatNumber } from '../../engine/numbers/shown';

function KmBar({ week, scale }: { week: ProgressWeek; scale: number }) {
  return (
    <svg viewBox="0 0 100 10" width={100} height={10} preserveAspectRatio="none" aria-hidden="true">
      <rect x={0} y={2} width={(week.doneKm / scale) * 100} height={6} fill="var(--series-1)" />
      <rect x={0} y={0.5} width={(week.plannedKm / scale) * 100} height={9} fill="none" stroke="var(--text-secondary)" strokeWidth={0.8} vectorEffect="non-scaling-stroke" />
    </svg>
  );
}

function MixBar({ week }: { week: ProgressWeek }) {
  const known = week.mix.easy + week.mix.moderate + week.mix.hard;
  if (known <= 0) return week.runs > 0 ? <span className="muted">no heart rate</span> : null;
  const words = intensityBands.map((band) => `${mixWords[band]} ${week.mix[band]}′`).join(' · ');
  const title = week.mix.unknown > 0 ? `${words} · no HR ${week.mix.unknown}′` : words;
  return (
    <span className="mix-bar" title={title}>
      {intensityBands.map((band) => (
        <span key={band} style={{ width: `${(week.mix[band] / known) * 100}%`, background: intensityColors[band] }} />
      ))}
    </span>
  );
}

function WeeksTable({ weeks }: { weeks: readonly ProgressWeek[] }) {
  const scale = Math.max(1, ...weeks.flatMap((w) => [w.plannedKm, w.doneKm]));
  return (
    <table className="data">
      <thead>
        <tr>
          <th>Week</th>
          <th>Block</th>
          <th>Planned</th>
          <th>Done</th>
          <th>
            <span className="sr-only">Planned and done</span>
          </th>
          <th>Runs</th>
          <th>Longest</th>
          <th>Intensity (time)</th>
        </tr>
      </thead>
      <tbody>
        {weeks.map((w) => (
          <tr key={w.weekStart}>
            <td>{formatDate(w.weekStart)}</td>
            <td>{w.block ?? '—'}</td>
            <td className="num">{w.plannedKm === 0 ? '—' : w.plannedKm}</td>
            <td className="num">{Math.round(w.doneKm)}</td>
            <td>
              <KmBar week={w} scale={scale} />
            </td>
            <td className="num">{w.runs}</td>
            <td className="num">{w.longestRunKm > 0 ? `${Math.round(w.longestRunKm)} km` : '—'}</td>
            <td>
              <MixBar week={w} />
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function Lists({ file }: { file: ProgressFile }) {
  const goalFor = (raceId: string) => file.goals.find((g) => g.kind === 'race' && g.raceId === raceId);
  return (
    <div className="progress-lists">
      <div>
        <h4>30′ tests</h4>
        {file.tests.length === 0 ? (
          <p className="muted">none in this period</p>
        ) : (
          <ul>
            {file.tests.map((t) => (
              <li key={t.date}>
                {formatDate(t.date)}: {(t.distanceM / 1000).toFixed(2)} km in {formatTime(t.durationS)} · VDOT {formatNumber(t.vdot)}
                {t.lthr !== null && ` · threshold HR ${t.lthr}`}
              </li>
            ))}
          </ul>
        )}
      </div>
      <div>
        <h4>Races and goals</h4>
        {file.races.length === 0 ? (
          <p className="muted">none</p>
        ) : (
          <ul>
            {file.races.map((r) => {
              const goal = goalFor(r.id);
              return (
                <li key={r.id}>
                  {r.name}, {formatDate(r.date)} ({r.priority}){r.resultTimeS ? `: ${formatTime(r.resultTimeS)}` : ''}
                  {goal && goal.kind === 'race' && ` · goal ${formatTime(goal.targetTimeS)}`}
                </li>
              );
            })}
          </ul>
        )}
      </div>
      <div>
        <h4>Their plan ahead</h4>
        {file.ahead.length === 0 ? <p className="muted">nothing planned</p> : <ul>{file.ahead.map((b) => <li key={b.id}>{blockLine(b)}</li>)}</ul>}
      </div>
    </div>
  );
}

export function ProgressPreview({ file, onClose }: { file: ProgressFile; onClose: () => void }) {
  // The tile counts the weeks the table shows.
  const weeks = shownWeeks(file.weeks);
  const totals = progressTotals(weeks);
  const lastWeek = weeks.length > 0 ? weeks[weeks.length - 1].weekStart : file.to;
  return (
    <div className="share-preview progress-view">
      <div className="card-head">
        <p>
          <b>{file.athlete || 'Athlete'}</b> · progress from {formatDate(file.from)} to {formatDate(lastWeek)} · sent {formatDate(file.exportedAt)}
        </p>
        <button type="button" onClick={onClose}>
          Close
        </button>
      </div>
      <div className="tiles">
        <div className="tile">
          <div className="tile-label">
            <MethodLink method="plan-adherence">Planned vs done</MethodLink>
          </div>
          <div className="tile-value">{totals.pct === null ? 'no plan' : `${totals.pct} %`}</div>
          <div className="tile-note">
            {totals.doneKm} of {totals.plannedKm} km · {totals.weeksOnPlan} of {countOf(totals.weeksPlanned, 'week')} at 80 %+
          </div>
        </div>
        <div className="tile">
          <div className="tile-label">Fitness now</div>
          <div className="tile-value">VDOT {formatNumber(file.fitness.vdot)}</div>
          <div className="tile-note">
            5K {formatTime(file.fitness.fiveKS)} · marathon {formatTime(file.fitness.marathonS)} · from {file.fitness.basis}
          </div>
        </div>
      </div>
      <WeeksTable weeks={weeks} />
      <p className="legend small">
        Intensity:{' '}
        {intensityBands.map((band) => (
          <span key={band}>
            <span className="key-dot" style={{ background: intensityColors[band] }} /> {mixWords[band]}{' '}
          </span>
        ))}
        (the athlete's own heart-rate zones). Outline = planned km.
      </p>
      <Lists file={file} />
    </div>
  );
}
