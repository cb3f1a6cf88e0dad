import { useMemo, useState } from 'react';
import type { Activity } from '../../../engine/activities/activity';
import { formatDate } from '../../../engine/dates/dates';
import { groupStepResults } from '../../../engine/runAnalysis/laps';
import { hasPaceLine } from '../../../engine/runAnalysis/runChartGeometry';
import type { Session } from '../../../engine/types';
import { MethodLink } from '../../../methods/MethodLink';
import { RunChart } from '../charts/RunChart';
import { analyseActivity, activityTiles, splitsOrLaps, zoneTimeRows, type TableMode } from './activityAnalysis';
import { stepRows } from './comparisonRows';
import { activitySourceLabel } from './detailFormat';
import { PlanComparison } from './PlanComparison';
import { SplitsTable } from './SplitsTable';
import { StepsAndLaps } from './StepsAndLaps';
import { SmallTile } from './Tiles';
import { useActivityFile, type ActivityFileState } from './useActivityFile';
import { leftOutNote } from '../texts/weekTexts';
import { ZoneTimeTable } from './ZoneTimeTable';

export interface ActivityDetailProps {
  activity: Activity;
  /** The planned session the run was matched to. */
  planned: Session | null;
  vdot: number;
  /** Whether a stored file exists for the activity. */
  hasFile: boolean;
  onOpenPlanned: () => void;
  onClose: () => void;
}

/** A done activity: its totals, how it went against its planned session, and what its file shows. */
export function ActivityDetail({ activity, planned, vdot, hasFile, onOpenPlanned, onClose }: ActivityDetailProps) {
  const file = useActivityFile(activity.id, hasFile);
  const [mode, setMode] = useState<TableMode>('splits');
  const analysis = useMemo(() => analyseActivity(activity, file.parsed, planned, vdot), [activity, file.parsed, planned, vdot]);
  const { trace, splits, zones, comparison, laps } = analysis;
  const tiles = activityTiles(activity);
  const steps = comparison?.steps && planned?.workout ? stepRows(groupStepResults(planned.workout, comparison.steps)) : null;
  const zoneRows = zones && zoneTimeRows(zones, comparison);
  const table = file.parsed && splitsOrLaps(mode, splits, laps);

  return (
    <section className="card session-detail" style={{ borderTopColor: 'var(--text-secondary)' }} aria-label={activity.name}>
      <ActivityHead activity={activity} planned={planned} onOpenPlanned={onOpenPlanned} onClose={onClose} />
      <div className="tiles">
        {tiles.totals.map((tile) => (
          <SmallTile key={tile.label} label={tile.label} value={tile.value} note={tile.note} />
        ))}
        <SmallTile label={<MethodLink method="activity-load">{tiles.load.label}</MethodLink>} value={tiles.load.value} note={tiles.load.note} />
      </div>
      {comparison && <PlanComparison comparison={comparison} />}
      {steps && <StepsAndLaps rows={steps} />}
      {!steps && planned?.workout && laps.length > 1 && (
        <p className="small muted">
          The laps don't line up with the planned steps (e.g. auto-laps every km), so steps are compared through time per pace zone below.
        </p>
      )}
      <FileStateLine file={file} hasFile={hasFile} />
      {hasPaceLine(trace) && <RunChart trace={trace} />}
      {zoneRows && <ZoneTimeTable rows={zoneRows} withPlanned={Boolean(comparison?.zones)} vdot={vdot} />}
      {table && <SplitsTable table={table} splits={splits} laps={laps} onMode={setMode} />}
    </section>
  );
}

interface ActivityHeadProps {
  activity: Activity;
  planned: Session | null;
  onOpenPlanned: () => void;
  onClose: () => void;
}

function ActivityHead({ activity, planned, onOpenPlanned, onClose }: ActivityHeadProps) {
  const { startLocal, source } = activity;
  return (
    <div className="detail-head">
      <div>
        <div className="detail-kicker">
          Done · {activity.sourceSportType}
          {source ? ` · ${activitySourceLabel(source)}` : ''}
          {leftOutNote(activity)}
        </div>
        <h3 className="detail-title" tabIndex={-1}>{activity.name}</h3>
        <div className="small muted">
          {formatDate(startLocal)} at {startLocal.slice(11, 16)}
          {planned && (
            <>
              {' · planned: '}
              <button type="button" className="link" onClick={onOpenPlanned}>
                {planned.title}
              </button>
            </>
          )}
        </div>
      </div>
      <button type="button" onClick={onClose}>
        Close
      </button>
    </div>
  );
}

function FileStateLine({ file, hasFile }: { file: ActivityFileState; hasFile: boolean }) {
  if (!hasFile) {
    return (
      <p className="small muted">
        No activity file for this one: only its totals are known (Garmin files are fetched for the last 24 months of runs and rides).
      </p>
    );
  }
  if (file.error) return <p className="small error-text">The activity file couldn't be read ({file.error}).</p>;
  if (!file.parsed) return <p className="small muted">Reading the activity file…</p>;
  return null;
}
