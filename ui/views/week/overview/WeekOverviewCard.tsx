import { qualityClassColors, qualityClassLabels, qualityClassPurposes } from '../../../engine/intensityClasses/classTables';
import type { WeekFocus } from '../../../engine/intensityClasses/weekFocus';
import { type QualityClass } from '../../../engine/model/intensity';
import { roundHalfUp } from '../../../engine/numbers/rounding';
import { MethodLink } from '../../../methods/MethodLink';
import { DayMinutesChart } from './DayMinutesChart';
import { WeekKmChart } from './WeekKmChart';
import { formatClassMinutes, type WeekPlace, weekPlaceLine } from './weekPlace';

export interface WeekOverviewCardProps {
  weekStart: string;
  focus: WeekFocus;
  place: WeekPlace;
  onSelect: (sessionId: string) => void;
}

const trainsOrder: readonly QualityClass[] = ['speed', 'threshold', 'marathon', 'endurance'];

/** Where the week stands in the plan and what it trains. */
export function WeekOverviewCard({ weekStart, focus, place, onSelect }: WeekOverviewCardProps) {
  return (
    <section className="card week-overview" aria-label="This week in the plan">
      <h2 className="chart-title">
        <MethodLink method="week-focus">This week in the plan</MethodLink>
      </h2>
      <div className="chart-insight">{weekPlaceLine(place)}</div>
      {place.purpose && (
        <div className="chart-subtitle">
          {place.cutback ? 'Volume eases this week so the previous weeks can sink in. ' : ''}
          {place.purpose}
        </div>
      )}
      <div className="overview-columns">
        <div>
          <div className="section-title">
            <MethodLink method="intensity-mix">Running km, week by week, by intensity</MethodLink>
          </div>
          <WeekKmChart place={place} weekStart={weekStart} />
        </div>
        <div>
          <div className="section-title">Running minutes per day, by what they train</div>
          <DayMinutesChart focus={focus} onSelect={onSelect} />
        </div>
        <WhatItTrains focus={focus} />
      </div>
      {focus.trainingRunMin > 0 && <EasyShareFoot focus={focus} />}
    </section>
  );
}

function WhatItTrains({ focus }: { focus: WeekFocus }) {
  const rows = trainsOrder.filter((quality) => focus.total[quality] > 0);
  const largest = Math.max(1, ...rows.map((quality) => focus.total[quality]));
  return (
    <div>
      <div className="section-title">What it trains</div>
      {rows.length === 0 && focus.total.race <= 0 && <p className="muted small">No running planned.</p>}
      {rows.map((quality) => (
        <div key={quality} className={`trains-row${focus.main === quality ? ' is-main' : ''}`}>
          <div className="trains-head">
            <span className="swatch" style={{ background: qualityClassColors[quality] }} /> {qualityClassLabels[quality]}{' '}
            <span className="num">{formatClassMinutes(focus.total[quality])}</span>
          </div>
          <div className="trains-bar">
            <div style={{ width: `${(focus.total[quality] / largest) * 100}%`, background: qualityClassColors[quality] }} />
          </div>
          <div className="small muted">{qualityClassPurposes[quality]}</div>
        </div>
      ))}
    </div>
  );
}

function EasyShareFoot({ focus }: { focus: WeekFocus }) {
  const share = `${roundHalfUp(focus.easyShare * 100)} %`;
  const { total } = focus;
  return (
    <div className="overview-foot small">
      <MethodLink method="week-focus" values={{ easy: formatClassMinutes(total.endurance), run: formatClassMinutes(focus.trainingRunMin), share }}>
        Easy share
      </MethodLink>{' '}
      {share} of running time<span className="muted"> · endurance athletes train mostly easy</span>
      {total.race > 0 && ` · plus the race, ${formatClassMinutes(total.race)}`}
      {(total.ride > 0 || total.gym > 0) && ` · cycling ${formatClassMinutes(total.ride)}`}
      {(total.ride > 0 || total.gym > 0) && total.gym > 0 && `, strength ${formatClassMinutes(total.gym)}`}
    </div>
  );
}
