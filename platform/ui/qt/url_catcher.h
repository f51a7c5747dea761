// For tests: takes the addresses the desktop would be asked to open, for the schemes given.
#pragma once

#include <QObject>
#include <QUrl>
#include <initializer_list>
#include <string>
#include <vector>

namespace korva::ui {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    explicit UrlCatcher(std::initializer_list<const char*> schemes = {"http", "https", "mailto", "file"});
    ~UrlCatcher() override;
    std::vector<std::string> urls;

public slots:
    void open(const QUrl& url);

private:
    std::vector<std::string> schemes_;
};

}  // namespace korva::ui
