import { formatSigned, formatWhole } from '../../charts/format';
import { Tile } from '../../charts/Tile';
import { formatDate } from '../../engine/dates/dates';
import { roundHalfUp } from '../../engine/numbers/rounding';
import { changeMark } from '../../engine/numbers/shown';
import { formFormulaValues, type LoadSummary, shownFormLabel } from './loadSummary';

export function ReadinessTiles({ summary, cycling }: { summary: LoadSummary; cycling: boolean }) {
  const { today, formFrom, ctl6wAgo, avg4w, peakRunWeek } = summary;
  const change = changeMark(today.ctl - ctl6wAgo);
  const form = shownFormLabel(today.tsb);
  const loadValues = { ctl: roundHalfUp(today.ctl), atl: roundHalfUp(today.atl), tsb: roundHalfUp(today.tsb) };
  const formValues = formFormulaValues(formFrom);
  return (
    <>
      <Tile
        label="Fitness"
        method="fitness-fatigue"
        methodValues={loadValues}
        value={formatWhole(today.ctl)}
        note={
          <>
            <span className={change.direction === 'same' ? undefined : `delta-${change.direction}`}>{change.text}</span>{' '}
            vs 6 weeks ago
          </>
        }
      />
      <Tile label="Fatigue" method="fitness-fatigue" methodValues={loadValues} value={formatWhole(today.atl)} note="7-day load average" />
      <Tile label="Form" method="form" methodValues={formValues} value={formatSigned(today.tsb)} note={<span className={`status status-${form.tone}`}>{form.label}</span>} />
      <Tile label="Running" method="weekly-volume" value={formatWhole(avg4w.runKm)} unit="km/wk" note="avg of last 4 weeks" />
      {cycling && <Tile label="Cycling" method="weekly-volume" value={formatWhole(avg4w.rideKm)} unit="km/wk" note="avg of last 4 weeks" />}
      <Tile
        label="Peak run week"
        value={peakRunWeek ? formatWhole(peakRunWeek.runKm) : '–'}
        unit="km"
        note={peakRunWeek ? `week of ${formatDate(peakRunWeek.weekStart)} (last 16 wks)` : undefined}
      />
    </>
  );
}
