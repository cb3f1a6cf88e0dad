import type { ProfileArea, ProfileItem } from '../../engine/shape/trainingProfile';
import { MethodLink } from '../../methods/MethodLink';
import { meterParts, meterTargetAt } from '../../charts/meterScale';

export const profileAreaCards: Readonly<Record<ProfileArea, string>> = {
  speed: 'best-efforts',
  threshold: 'threshold',
  durability: 'decoupling',
  endurance: 'marathon-shape',
};

export interface ProfileRowProps {
  item: ProfileItem;
  limiter: boolean;
  isKey: boolean;
}

export function ProfileRow({ item, limiter, isKey }: ProfileRowProps) {
  const fill = item.pct === null ? 0 : meterParts(item.pct).fillWidth;
  return (
    <div className={limiter ? 'profile-row limiter' : 'profile-row'}>
      <div className="profile-name">
        <MethodLink method={profileAreaCards[item.area]}>{item.label}</MethodLink>
        {limiter && <span className="tag tag-limiter">limiter</span>}
        {isKey && !limiter && (
          <span className="tag" title="Decides the goal's distance (D119)">
            key
          </span>
        )}
      </div>
      <div
        className="meter-track"
        role="img"
        aria-label={`${item.label}: ${item.pct === null ? 'no data' : `${item.pct} % of goal level`}`}
      >
        <div className="meter-fill" style={{ width: `${fill}%`, background: limiter ? 'var(--series-1)' : 'var(--context)' }} />
        <div className="meter-target" title="100 % = goal level" style={{ left: `${meterTargetAt}%` }} />
      </div>
      <div className="profile-pct num">{item.pct === null ? '–' : `${item.pct} %`}</div>
      <div className="profile-text small">
        <div>{item.shown}</div>
        <div className="muted">Goal: {item.needed}</div>
        {item.evidence.length > 0 && <div className="muted">From: {item.evidence.join(' · ')}</div>}
      </div>
    </div>
  );
}
